// File commands, menu state and edit commands of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "platform/core/exedir.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"

#include <QFileInfo>
#include <QLabel>

namespace {

const QString ScriptFilter = QStringLiteral("PAWN Scripts (*.pwn)|*.pwn|All Files (*.*)|*.*");

int ask(QWidget *parent, const QString &text, int buttons, int escapeResult)
{
    platform::MessageRequest box;
    box.caption = platform::applicationTitle();
    box.text = text;
    box.icon = platform::MessageIcon::Question;
    box.buttons = buttons;
    box.defaultButton = platform::mbYes;
    box.escapeResult = escapeResult;
    return platform::messageBox(parent, box);
}

// The file dialogs start beside the open script: confirming the name they offer
// must name that script, not a file of that name in the working folder.
QString scriptFolder()
{
    if (CurrentFile.isEmpty() || CurrentFile == UntitledFile)
        return QString();
    return QFileInfo(CurrentFile).absolutePath();
}

} // namespace

bool TfmMain::AskSaveChanges()
{
    if (!Modified)
        return true;
    const int answer = ask(this, QStringLiteral("File modified. Save changes?"),
                           platform::mbYes | platform::mbNo | platform::mbCancel, platform::mrCancel);
    if (answer == platform::mrYes) {
        miSaveClick();
        return true;
    }
    return answer == platform::mrNo;
}

void TfmMain::SetFileOpenState(bool open)
{
    SetModified(false);
    ui->moCode->setEnabled(open);
    ui->moCode->setShowLineNumbers(open);
    ui->lbFunctions->setEnabled(open);
    if (!open)
        statusPanel(1)->clear();
    for (QAction *a : {ui->tbFind, ui->tbFindNext, ui->tbFindPrev, ui->tbReplace, ui->tbCompile, ui->tbCompileRun})
        a->setEnabled(open);
}

void TfmMain::SetModified(bool modified)
{
    Modified = modified;
    ui->tbSave->setEnabled(modified);
}

void TfmMain::SetCurrentFile(const QString &file, Title title)
{
    CurrentFile = file;
    if (title == Title::Now)
        showTitle();
    updateFileCommands();
}

void TfmMain::showTitle()
{
    setWindowTitle(CurrentFile.isEmpty() ? QStringLiteral("Quillo")
                                         : platform::namePart(CurrentFile) + QStringLiteral(" - Quillo"));
}

// The File, Edit and Build menus and the popup set their items when they open;
// set here as well, their shortcuts act only while a file is open.
void TfmMain::updateFileCommands()
{
    miFileClick();
    miEditClick();
    miBuildClick();
    pmMainPopup();
}

void TfmMain::miNewClick()
{
    if (!AskSaveChanges())
        return;
    SetCurrentFile(UntitledFile);
    ui->moCode->clearLines();
    const QString templatePath = platform::exeDir() + QStringLiteral("new.pwn");
    if (QFileInfo(templatePath).isFile())
        ui->moCode->loadFromFile(templatePath);
    SetFileOpenState(true);
    // From the no-file state nothing else holds the focus: typing goes into the new text.
    ui->moCode->setFocus();
    SetStatus(QStringLiteral("New file created."));
}

void TfmMain::miOpenClick()
{
    if (!AskSaveChanges())
        return;
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogRequest::Open;
    dialog.filter = ScriptFilter;
    dialog.folder = scriptFolder();
    dialog.fileName = platform::namePart(CurrentFile);
    const std::optional<QString> chosen = platform::fileDialog(this, dialog);
    if (!chosen)
        return;
    // Read first: a file that cannot be read leaves the previous file, title and
    // text in place, so no later Save can write that text over the unread file.
    try {
        ui->moCode->loadFromFile(*chosen);
    } catch (const platform::TextLostError &) {
        // The previous text is gone: with it open, a Save would empty its file.
        SetCurrentFile(QString());
        SetFileOpenState(false);
        throw;
    }
    SetCurrentFile(*chosen);
    SetFileOpenState(true);
    SetStatus(QStringLiteral("File '") + platform::namePart(CurrentFile) + QStringLiteral("' opened."));
}

void TfmMain::miSaveClick()
{
    if (CurrentFile.isEmpty())
        return;
    if (CurrentFile == UntitledFile) {
        miSaveAsClick();
        return;
    }
    ui->moCode->saveToFile(CurrentFile);
    SetModified(false);
    SetStatus(QStringLiteral("File '") + platform::namePart(CurrentFile) + QStringLiteral("' saved."));
}

void TfmMain::miSaveAsClick()
{
    if (CurrentFile.isEmpty())
        return;
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogRequest::Save;
    dialog.filter = ScriptFilter;
    dialog.folder = scriptFolder();
    dialog.fileName = platform::namePart(CurrentFile);
    dialog.defaultExt = QStringLiteral("pwn");
    const std::optional<QString> chosen = platform::fileDialog(this, dialog);
    if (!chosen)
        return;
    // Closing the question without an answer counts as No.
    if (QFileInfo::exists(*chosen)
        && ask(this, QStringLiteral("File exists. Overwrite?"), platform::mbYes | platform::mbNo, platform::mrNo)
               != platform::mrYes)
        return;
    // A later Save writes to the chosen path even when this write fails.
    SetCurrentFile(*chosen, Title::Later);
    ui->moCode->saveToFile(CurrentFile);
    SetModified(false);
    showTitle();
    SetStatus(QStringLiteral("File saved as '") + platform::namePart(CurrentFile) + QStringLiteral("'."));
}

void TfmMain::miCloseClick()
{
    if (!AskSaveChanges())
        return;
    SetStatus(CurrentFile == UntitledFile
                  ? QStringLiteral("Quillo is ready.")
                  : QStringLiteral("File '") + platform::namePart(CurrentFile) + QStringLiteral("' closed."));
    SetCurrentFile(QString());
    ui->moCode->clearLines();
    SetFileOpenState(false);
}

void TfmMain::miExitClick()
{
    if (!AskSaveChanges())
        return;
    close();
}

void TfmMain::moCodeChange()
{
    SetModified(true);
}

void TfmMain::miFileClick()
{
    for (QAction *a : {ui->miClose, ui->miSave, ui->miSaveAs})
        a->setEnabled(!CurrentFile.isEmpty());
}

void TfmMain::miEditClick()
{
    for (QAction *a : {ui->miUndo, ui->miCut, ui->miCopy, ui->miPaste, ui->miDelete, ui->miFind, ui->miFindNext,
                       ui->miFindPrev, ui->miReplace, ui->miGoto, ui->miSelectAll})
        a->setEnabled(!CurrentFile.isEmpty());
}

void TfmMain::miBuildClick()
{
    for (QAction *a : {ui->miCompile, ui->miCompileRun})
        a->setEnabled(!CurrentFile.isEmpty());
}

void TfmMain::pmMainPopup()
{
    for (QAction *a : {ui->piUndo, ui->piCut, ui->piCopy, ui->piPaste, ui->piDelete, ui->piSelectAll})
        a->setEnabled(!CurrentFile.isEmpty());
}

void TfmMain::miUndoClick()
{
    ui->moCode->undo();
}

void TfmMain::miCutClick()
{
    ui->moCode->cut();
}

void TfmMain::miCopyClick()
{
    ui->moCode->copy();
}

void TfmMain::miPasteClick()
{
    ui->moCode->paste();
}

void TfmMain::miDeleteClick()
{
    ui->moCode->removeSelectedText();
}

void TfmMain::miSelectAllClick()
{
    ui->moCode->selectAll();
}
