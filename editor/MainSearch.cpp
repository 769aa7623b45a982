// Find and replace in the main window.
#include "Main.h"
#include "ui_Main.h"

void TfmMain::actSearchExecute() {}
void TfmMain::actSearchNextExecute() {}
void TfmMain::actSearchPrevExecute() {}
void TfmMain::actSearchReplaceExecute() {}
