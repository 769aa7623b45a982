#pragma once
// The state that the editor's windows share and the two routines through which
// any of them reports an outcome.

#include <QString>
#include <QStringList>

class TfmMain;

// What CurrentFile holds for a new text that has never been saved.
inline const QString UntitledFile = QStringLiteral("Untitled");

// "" no file, UntitledFile a new text, else the script's path. Only
// TfmMain::SetCurrentFile changes it, so the title and the commands follow it.
extern QString CurrentFile;
extern bool Modified;
extern bool RunAfterCompile;
extern QString RunCopyDir;
extern QString RunExeFile;
extern QString RunParams;
extern TfmMain *fmMain;

// Panel 0 of the main window's status bar (defined with the window).
void SetStatus(const QString &message);
// "Error: " + message in the status bar, then the message alone in an error box.
void ShowError(const QString &message);
