// File commands, menu state and edit commands of the main window.
#include "Main.h"
#include "ui_Main.h"

#include <QLabel>

void TfmMain::miNewClick() {}
void TfmMain::miOpenClick() {}
void TfmMain::miSaveClick() {}
void TfmMain::miSaveAsClick() {}
void TfmMain::miCloseClick() {}
void TfmMain::miExitClick() {}

void TfmMain::moCodeChange()
{
    Modified = true;
    ui->tbSave->setEnabled(true);
}

bool TfmMain::AskSaveChanges()
{
    return true;
}

void TfmMain::SetFileOpenState(bool open)
{
    Modified = false;
    ui->tbSave->setEnabled(false);
    ui->moCode->setEnabled(open);
    ui->moCode->setShowLineNumbers(open);
    ui->lbFunctions->setEnabled(open);
    if (!open)
        statusPanel(1)->clear();
    for (QAction *a : {ui->tbFind, ui->tbFindNext, ui->tbFindPrev, ui->tbReplace, ui->tbCompile, ui->tbCompileRun})
        a->setEnabled(open);
}

void TfmMain::miFileClick() {}
void TfmMain::miEditClick() {}
void TfmMain::miBuildClick() {}
void TfmMain::pmMainPopup() {}
void TfmMain::miUndoClick() {}
void TfmMain::miCutClick() {}
void TfmMain::miCopyClick() {}
void TfmMain::miPasteClick() {}
void TfmMain::miDeleteClick() {}
void TfmMain::miSelectAllClick() {}
