// Compile, Compile/Run and the run options of the main window.
#include "Main.h"
#include "ui_Main.h"

void TfmMain::miCompileClick() {}
void TfmMain::miCompileRunClick() {}
void TfmMain::miRunOptionsClick() {}
