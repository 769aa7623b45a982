#include "shared.h"

QString CurrentFile;
bool Modified = false;
bool RunAfterCompile = false;
QString RunCopyDir;
QString RunExeFile;
QString RunParams;
nativescan::TextList *NativeNames = nullptr;
nativescan::TextList *ParamHints = nullptr;
nativescan::TextList *ListStatusTexts = nullptr;
TfmMain *fmMain = nullptr;
