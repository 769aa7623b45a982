// Compile, Compile/Run and the run options of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "platform/dialogs.h"
#include "unitOutput.h"
#include "unitRunOpts.h"

void TfmMain::miCompileClick()
{
    if (CurrentFile.isEmpty())
        return;
    if (CurrentFile == UntitledFile) {
        miSaveAsClick();
        if (CurrentFile == UntitledFile)
            return;
    }
    if (Modified)
        miSaveClick();
    TfmOutput output(this);
    platform::execModal(output);
}

void TfmMain::miCompileRunClick()
{
    if (RunExeFile.isEmpty())
        miRunOptionsClick();
    if (RunExeFile.isEmpty())
        return;
    RunAfterCompile = true;
    miCompileClick();
}

void TfmMain::miRunOptionsClick()
{
    TfmRunOptions dialog(this);
    platform::execModal(dialog);
}
