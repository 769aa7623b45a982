// File association, go to line, font, function-list toggle, help and about.
#include "Main.h"
#include "ui_Main.h"

void TfmMain::MakeAssoc(bool associate) {}
void TfmMain::miAssocClick() {}
void TfmMain::miGotoClick() {}
void TfmMain::miFontClick() {}
void TfmMain::miShowFunctionListClick() {}
void TfmMain::miHelpTopicsClick() {}
void TfmMain::miAboutClick() {}
