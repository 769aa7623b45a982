/*
 * Gives the scanned include files to the code popup, the function list and parameter hints. scan
 * reads every include file in a folder into one shared scan, then builds the list's rows and the
 * name index from it. paramsExecute uses that index to find the call at the caret and shows its
 * hint text.
 */
#include "includecompletion.h"

#include "platform/core/wholefile.h"
#include "platform/errorhandler.h"
#include "platform/listbox.h"
#include "platform/synedit.h"

#include <QPalette>
#include <QScopeGuard>

// The scan as the popup's entries or as the list's rows, made when shown.
class IncludeCompletion::Adapter : public platform::CompletionItems, public platform::ListBoxRows {
public:
    // Entries are counted per scanned name for the popup, Rows per list row; item, insert and text
    // ignore the kind.
    enum Kind { Entries, Rows };
    Adapter(std::shared_ptr<const nativescan::IncludeScan> scan, Kind kind)
        : m_scan(std::move(scan))
        , m_kind(kind)
    {
    }
    // The scan is read on each call, so files appended after the adapter was made still show.
    int count() const override { return m_kind == Entries ? m_scan->count() : m_scan->rowCount(); }
    QString item(int index) const override { return m_scan->completionItem(index); }
    QString insert(int index) const override { return m_scan->completionName(index); }
    QString text(int row) const override { return m_scan->row(row); }

private:
    std::shared_ptr<const nativescan::IncludeScan> m_scan;
    Kind m_kind;
};

IncludeCompletion::IncludeCompletion(platform::TSynEdit *editor, QObject *parent)
    : QObject(parent)
    , scpCode(new platform::TSynCompletionProposal(editor, this))
    , scpParams(new platform::TSynCompletionProposal(editor, this))
{
    // Both popups share this 11-pixel font.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);

    scpCode->setObjectName(QStringLiteral("scpCode"));
    scpCode->setDefaultType(platform::ctCode);
    scpCode->setShortCut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    // The code popup opens on Ctrl+Space, or after a "." once the 1000 ms timer runs out.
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

    scpParams->setObjectName(QStringLiteral("scpParams"));
    scpParams->setDefaultType(platform::ctParams);
    // The hint popup has no shortcut and opens only after "("; paramsExecute decides whether it
    // shows.
    scpParams->setTriggerChars(QStringLiteral("("));
    scpParams->setTimerInterval(1200);
    scpParams->setEndOfTokenChr(QStringLiteral("()[]. "));
    scpParams->setOptions(platform::scoLimitToMatchedText | platform::scoUsePrettyText | platform::scoUseBuiltInTimer);
    scpParams->setWidth(262);
    scpParams->setNbLinesInWindow(8);
    scpParams->setFont(font);
    scpParams->setBackground(QPalette().color(QPalette::ToolTipBase));
}

void IncludeCompletion::scan(const QString &folder, platform::TListBox *list)
{
    scpCode->setItems(std::make_shared<const Adapter>(m_scan, Adapter::Entries));
    // The list takes its rows, and the hint its names, once the files are read.
    const auto done = qScopeGuard([&] {
        list->setRows(std::make_shared<Adapter>(m_scan, Adapter::Rows));
        m_index = paramhint::NameIndex(m_scan->count(), [scan = m_scan](int i) { return scan->completionName(i); });
    });
    for (const QString &name : nativescan::includeFileNames(folder)) {
        QByteArray text;
        // A file that cannot be read is reported and left out; the others are still scanned.
        try {
            // The folder is joined to the name as it is, so it must end with a path separator.
            text = platform::readWholeFile(folder + name);
        } catch (const platform::Error &) {
            platform::showFailure(std::current_exception());
            continue;
        }
        m_scan->appendFile(name, text);
    }
}

QString IncludeCompletion::statusText(int row) const
{
    // A row outside the list gives an empty status text.
    return row >= 0 && row < m_scan->rowCount() ? m_scan->statusText(row) : QString();
}

void IncludeCompletion::paramsExecute(platform::TSynCompletionProposal &proposal, bool &CanExecute) const
{
    platform::TSynEdit *editor = proposal.editor();
    const paramhint::Lookup call =
        paramhint::findCall(editor->lineText(editor->caretY() - 1), editor->caretX(), m_index, editor->codePage());
    // With no call at the caret the popup does not open and its items are emptied.
    CanExecute = call.found;
    if (!call.found) {
        proposal.ItemList().clear();
        return;
    }
    // Marks the parameter the caret is in.
    proposal.setCurrentIndex(call.parameter);
    // The hint text is rebuilt only when the called name differs from the previous token.
    if (call.word != proposal.previousToken()) {
        proposal.ItemList().clear();
        proposal.ItemList() << m_scan->hintText(call.index);
    }
}
