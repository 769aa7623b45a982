// Include scan, function list, name completion and parameter hints of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "editor/logic/nativescan.h"
#include "platform/errorhandler.h"
#include "platform/listbox.h"

// The window's named field routines; the include scan calls their logic-library namesakes.
QString TfmMain::GetToken(const QString &text, int number, const QString &delimiter)
{
    return nativescan::GetToken(text, number, delimiter).toString();
}

QString TfmMain::Tkn(const QString &text, int number)
{
    return nativescan::Tkn(text, number).toString();
}

void TfmMain::setupCompletion()
{
    m_completion = new IncludeCompletion(ui->moCode, this);
    m_completion->scpParams->setOnExecute(platform::guard(this, &TfmMain::scpParamsExecute));
}

void TfmMain::lbFunctionsClick()
{
    const int row = ui->lbFunctions->currentRow();
    if (row >= 0)
        SetStatus(m_completion->statusText(row));
}

void TfmMain::lbFunctionsDblClick()
{
    const int row = ui->lbFunctions->currentRow();
    if (!ui->moCode->isEnabled() || row < 0)
        return;
    const QString name = ui->lbFunctions->itemText(row);
    if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
        return;
    // An ordinary edit at the caret: undoable, and it marks the text modified.
    const int x = ui->moCode->caretX();
    ui->moCode->setFocus();
    ui->moCode->beginUndoAction();
    ui->moCode->insert(name + QStringLiteral("()"));
    ui->moCode->endUndoAction();
    ui->moCode->setCaretX(x + int(name.size()) + 1);
}

void TfmMain::scpParamsExecute(platform::SynCompletionType, QObject *Sender, QString &, int &, int &,
                               bool &CanExecute)
{
    m_completion->paramsExecute(*static_cast<platform::TSynCompletionProposal *>(Sender), CanExecute);
}
