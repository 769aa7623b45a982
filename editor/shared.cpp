/*
 * Defines the shared state from shared.h: no file, unmodified, no main window.
 */
#include "shared.h"

QString CurrentFile;
bool Modified = false;
bool RunAfterCompile = false;
QString RunCopyDir;
QString RunExeFile;
QString RunParams;
TfmMain *fmMain = nullptr;
