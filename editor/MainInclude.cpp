// Include scan, function list, name completion and parameter hints of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "editor/logic/nativescan.h"
#include "platform/core/exedir.h"
#include "platform/core/linestore.h"
#include "platform/errorhandler.h"
#include "platform/listbox.h"

#include <QPalette>
#include <QScopeGuard>

namespace {

// The name completion's entries, made from the scan's declarations when shown.
class ScanItems : public platform::CompletionItems {
public:
    explicit ScanItems(std::shared_ptr<const nativescan::IncludeScan> scan)
        : m_scan(std::move(scan))
    {
    }
    int count() const override { return m_scan->count(); }
    QString item(int index) const override { return m_scan->completionItem(index); }
    QString insert(int index) const override { return m_scan->completionName(index); }

private:
    std::shared_ptr<const nativescan::IncludeScan> m_scan;
};

// The function list's rows, made from the scan when drawn.
class ScanRows : public platform::ListBoxRows {
public:
    explicit ScanRows(std::shared_ptr<const nativescan::IncludeScan> scan)
        : m_scan(std::move(scan))
    {
    }
    int count() const override { return m_scan->rowCount(); }
    QString text(int row) const override { return m_scan->row(row); }

private:
    std::shared_ptr<const nativescan::IncludeScan> m_scan;
};

} // namespace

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
    auto scan = std::make_shared<nativescan::IncludeScan>();
    *ListStatusTexts = nativescan::TextList(scan, &nativescan::IncludeScan::rowCount,
                                            &nativescan::IncludeScan::statusText);
    *NativeNames = nativescan::TextList(scan, &nativescan::IncludeScan::count,
                                        &nativescan::IncludeScan::completionName);
    *ParamHints = nativescan::TextList(scan, &nativescan::IncludeScan::count, &nativescan::IncludeScan::hintText);
    scpCode->setItems(std::make_shared<ScanItems>(scan));
    // The list takes its rows in one go once the files are read, or as far as they could be.
    const auto fillList = qScopeGuard([&] { ui->lbFunctions->setRows(std::make_shared<ScanRows>(scan)); });
    const QString folder = platform::exeDir() + QStringLiteral("include/");
    const QStringList names = nativescan::includeFileNames(folder);
    for (const QString &name : names) {
        QByteArray text;
        // A file that cannot be read is reported and left out; the others are still scanned.
        try {
            text = platform::readWholeFile(folder + name);
        } catch (const platform::Error &) {
            platform::showFailure(std::current_exception());
            continue;
        }
        scan->appendFile(name, text);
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
