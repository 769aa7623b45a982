// Include scan, function list, name completion and parameter hints of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "editor/logic/nativescan.h"
#include "platform/core/exedir.h"
#include "platform/core/linestore.h"
#include "platform/errorhandler.h"

#include <QPalette>

QString TfmMain::GetToken(const QString &text, int number, const QString &delimiter)
{
    return nativescan::getToken(text, number, delimiter);
}

QString TfmMain::Tkn(const QString &text, int number)
{
    return GetToken(text, number, QStringLiteral(" "));
}

void TfmMain::setupCompletion()
{
    if (scpCode)
        return;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);

    scpCode = new platform::TSynCompletionProposal(ui->moCode, this);
    scpCode->setObjectName(QStringLiteral("scpCode"));
    scpCode->setDefaultType(platform::ctCode);
    scpCode->setShortCut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    scpCode->setTriggerChars(QStringLiteral("."));
    scpCode->setTimerInterval(1000);
    scpCode->setEndOfTokenChr(QStringLiteral("()[]. "));
    scpCode->setOptions(platform::scoLimitToMatchedText | platform::scoUseInsertList | platform::scoUsePrettyText
                        | platform::scoUseBuiltInTimer | platform::scoEndCharCompletion | platform::scoCompleteWithTab
                        | platform::scoCompleteWithEnter);
    scpCode->setWidth(262);
    scpCode->setNbLinesInWindow(8);
    scpCode->setFont(font);
    scpCode->setColumns({QStringLiteral("native")});

    scpParams = new platform::TSynCompletionProposal(ui->moCode, this);
    scpParams->setObjectName(QStringLiteral("scpParams"));
    scpParams->setDefaultType(platform::ctParams);
    scpParams->setTriggerChars(QStringLiteral("("));
    scpParams->setTimerInterval(1200);
    scpParams->setEndOfTokenChr(QStringLiteral("()[]. "));
    scpParams->setOptions(platform::scoLimitToMatchedText | platform::scoUsePrettyText | platform::scoUseBuiltInTimer);
    scpParams->setWidth(262);
    scpParams->setNbLinesInWindow(8);
    scpParams->setFont(font);
    scpParams->setBackground(QPalette().color(QPalette::ToolTipBase));
    scpParams->setOnExecute(platform::guard(this, &TfmMain::scpParamsExecute));
}

void TfmMain::scanIncludes()
{
    setupCompletion();
    const QString folder = platform::exeDir() + QStringLiteral("include/");
    const QStringList names = nativescan::includeFileNames(folder);
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray data = platform::readWholeFile(folder + names[i]);
        nativescan::IncludeLists lists;
        nativescan::appendIncludeFile(lists, names[i], data, i == 0);
        ui->lbFunctions->addItems(lists.rows);
        *ListStatusTexts += lists.statusTexts;
        scpCode->ItemList() += lists.items;
        scpCode->InsertList() += lists.inserts;
        *NativeNames += lists.names;
        *ParamHints += lists.hints;
    }
}

void TfmMain::lbFunctionsClick()
{
    const int row = ui->lbFunctions->currentRow();
    if (row >= 0 && ListStatusTexts && row < ListStatusTexts->size())
        SetStatus(ListStatusTexts->at(row));
}

void TfmMain::lbFunctionsDblClick()
{
    const QListWidgetItem *item = ui->lbFunctions->currentItem();
    if (!ui->moCode->isEnabled() || !item)
        return;
    const QString name = item->text();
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

void TfmMain::scpParamsExecute(platform::SynCompletionType Kind, QObject *Sender, QString &CurrentInput, int &x,
                               int &y, bool &CanExecute)
{
    auto *proposal = static_cast<platform::TSynCompletionProposal *>(Sender);
    platform::TSynEdit *editor = proposal->editor();
    if (!m_nativeIndex || m_nativeIndex->size() != NativeNames->size())
        m_nativeIndex = std::make_unique<paramhint::NameIndex>(*NativeNames);

    const paramhint::Lookup call =
        paramhint::findCall(editor->lineText(editor->caretY() - 1), editor->caretX(), *m_nativeIndex, editor->codePage());
    CanExecute = call.found;
    if (!call.found) {
        proposal->ItemList().clear();
        return;
    }
    proposal->setCurrentIndex(call.parameter);
    if (call.word != proposal->previousToken()) {
        proposal->ItemList().clear();
        proposal->ItemList() << ParamHints->value(call.index);
    }
}
