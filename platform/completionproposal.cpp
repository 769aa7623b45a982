/*
 * Runs code completion lists and parameter hints for an editor: one key hub per editor filters its
 * key, focus, hide and mouse events and drives each proposal attached to it. A key goes first to
 * each proposal's timer, then to each proposal's key handling, which may take it; otherwise the
 * hub passes it to the editor and then refreshes the proposals, which narrow, move or close their
 * popup to follow the caret. execute() asks the onExecute callback for position and permission,
 * fills m_rows through filter() or the hint from the first item, and shows the popup; complete()
 * replaces the matched text with the chosen item in one undo step. m_busy keeps refresh and
 * execute from running inside the callback or that edit.
 */
#include "completionproposal.h"

#include "completionpopups.h"
#include "synedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace platform {

// --- the editor's keys, shared by every proposal attached to it ---

// Sees each key before the editor (for shortcuts, the list's keys and the timers)
// and again after it (to follow the caret), so the popups react in the same step.
class CompletionKeyHub : public QObject {
public:
    // Parented to the editor, so it lives as long as the editor; it also watches the viewport,
    // where a mouse press closes lists.
    explicit CompletionKeyHub(TSynEdit *editor)
        : QObject(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("completionKeyHub"));
        editor->installEventFilter(this);
        editor->viewport()->installEventFilter(this);
        connect(editor, &TSynEdit::statusChanged, this, [this] {
            for (TSynCompletionProposal *p : std::as_const(m_proposals))
                p->refresh();
        });
    }

    // Finds the hub by object name among the editor's children or makes one, so all proposals of
    // an editor share one filter and a key is handled once.
    static CompletionKeyHub *of(TSynEdit *editor)
    {
        for (QObject *child : editor->children())
            if (child->objectName() == QLatin1String("completionKeyHub"))
                return static_cast<CompletionKeyHub *>(child);
        return new CompletionKeyHub(editor);
    }

    void add(TSynCompletionProposal *p) { m_proposals << p; }
    void remove(TSynCompletionProposal *p) { m_proposals.removeAll(p); }

protected:
    // Only the editor's own key presses are taken, and not while the hub is resending one, which
    // would loop back here; focus loss or hiding closes every popup, a mouse press only lists.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == m_editor && !m_forwarding)
                return keyPress(static_cast<QKeyEvent *>(event));
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == m_editor)
                cancelAll(false);
            break;
        case QEvent::MouseButtonPress:
            cancelAll(true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPress(QKeyEvent *key)
    {
        // A copy, since proposals can leave the hub during these calls (a destroyed one removes
        // itself); refresh below skips those no longer listed.
        const QList<TSynCompletionProposal *> proposals = m_proposals;
        for (TSynCompletionProposal *p : proposals)
            p->keyTimer(key->key(), key->text());
        for (TSynCompletionProposal *p : proposals)
            if (p->handleKey(key->key(), key->modifiers(), key->text()))
                return true;
        // The editor gets the key now, so the edit is done before the refresh; returning true
        // stops it from arriving a second time.
        m_forwarding = true;
        QCoreApplication::sendEvent(m_editor, key);
        m_forwarding = false;
        key->accept();
        for (TSynCompletionProposal *p : proposals)
            if (m_proposals.contains(p))
                p->refresh();
        return true;
    }

    // A click leaves the list; a hint goes on following the caret.
    void cancelAll(bool listsOnly)
    {
        // Only active proposals are cancelled; listsOnly spares hints.
        for (TSynCompletionProposal *p : std::as_const(m_proposals))
            if (p->m_active && (!listsOnly || p->m_shownKind == ctCode))
                p->cancel();
    }

    TSynEdit *m_editor;
    QList<TSynCompletionProposal *> m_proposals;
    bool m_forwarding = false;
};

// --- the proposal ---

TSynCompletionProposal::TSynCompletionProposal(TSynEdit *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    // The timer fires once, a second after a trigger character, and opens the default popup only
    // if the editor is then enabled and visible.
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    m_font = QApplication::font();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_editor->isEnabled() && m_editor->isVisible())
            activate();
    });
    // Joining the hub is what brings keys to this proposal; the destructor leaves it.
    m_hub = CompletionKeyHub::of(editor);
    m_hub->add(this);
    installPopupAccessibility();
}

TSynCompletionProposal::~TSynCompletionProposal()
{
    if (m_hub)
        m_hub->remove(this);
    // The popups are parented to the editor's window, not to this object, so they are deleted
    // here.
    delete m_list;
    delete m_hint;
}

bool TSynCompletionProposal::isTokenEnd(QChar c) const
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || m_endOfTokenChr.contains(c);
}

// caretY is 1-based, lineText 0-based.
QString TSynCompletionProposal::caretLine() const
{
    return m_editor->lineText(m_editor->caretY() - 1);
}

// Walks left from the caret to a token end, first skipping one end character just before the
// caret: with "." an end character in "a.foo", caretX 6 gives "foo", while caretX 3, right after
// the dot, gives "a".
QString TSynCompletionProposal::previousToken() const
{
    const QString line = caretLine();
    int end = m_editor->caretX() - 1;
    if (end <= 0 || end > line.size())
        return {};
    if (m_endOfTokenChr.contains(line[end - 1]))
        --end;
    int start = end;
    while (start > 0 && !isTokenEnd(line[start - 1]))
        --start;
    return line.mid(start, end - start);
}

bool TSynCompletionProposal::isActive() const
{
    return m_active;
}

QWidget *TSynCompletionProposal::popupWindow() const
{
    if (!m_active)
        return nullptr;
    return m_shownKind == ctCode ? static_cast<QWidget *>(m_list.data()) : static_cast<QWidget *>(m_hint.data());
}

QStringList TSynCompletionProposal::hintItems() const
{
    return m_hint ? m_hint->items() : QStringList();
}

// Stops the timer and closes anything shown, then opens the default kind afresh.
void TSynCompletionProposal::activate()
{
    m_timer.stop();
    cancel();
    execute(true);
}

// Clears rows and selection so complete() finds nothing; the popups are only hidden and get
// reused.
void TSynCompletionProposal::cancel()
{
    m_active = false;
    m_rows.clear();
    m_selected = -1;
    if (m_list)
        m_list->hide();
    if (m_hint)
        m_hint->hide();
}

QPoint TSynCompletionProposal::caretPoint(int column) const
{
    // Below the caret's line, at `column` (from 0).
    const int line = m_editor->caretY();
    // positionOf takes a 1-based column; adding the line's height puts the point below the line.
    return m_editor->screenPoint(m_editor->positionOf(line, column + 1)) + QPoint(0, m_editor->lineHeight(line));
}

void TSynCompletionProposal::execute(bool reopen)
{
    // Blocks a nested execute started from inside the callback.
    if (m_busy)
        return;
    m_busy = true;
    // reopen shows the default kind; otherwise the kind now shown is rebuilt in place.
    const SynCompletionType kind = reopen ? m_defaultType : m_shownKind;
    const QString line = caretLine();
    // A caret past the line's end counts as at its end.
    const int caret = qMin(m_editor->caretX() - 1, int(line.size()));
    int start = caret;
    while (start > 0 && !isTokenEnd(line[start - 1]))
        --start;

    QString input = previousToken();
    // A list is placed under the token's start, a hint under the caret.
    const QPoint at = caretPoint(kind == ctCode ? start : caret);
    int x = at.x();
    int y = at.y();
    bool canExecute = true;
    // The callback may change the input, the position and whether anything shows; canExecute false
    // closes any popup.
    if (m_onExecute)
        m_onExecute(kind, this, input, x, y, canExecute);
    m_busy = false;
    if (!canExecute) {
        cancel();
        return;
    }

    QWidget *window = nullptr;
    if (kind == ctCode) {
        m_line = m_editor->caretY() - 1;
        m_tokenStart = start;
        m_matched.clear();
        m_rows.clear();
        // A fresh list filters every item by the text from the token's start to the caret.
        filter(line.mid(start, caret - start));
        if (m_rows.empty()) {
            cancel();
            return;
        }
        if (!m_list)
            m_list = new CompletionListWindow(this, m_editor->window());
        m_list->relayout();
        m_list->ensureVisible(m_selected);
        window = m_list;
    } else {
        if (m_itemList.isEmpty()) {
            cancel();
            return;
        }
        if (!m_hint)
            m_hint = new ParamHintWindow(this, m_editor->window());
        m_hint->setItems(commaTextItems(m_itemList.first()));
        window = m_hint;
    }
    m_shownKind = kind;
    m_active = true;
    // A rebuilt popup already on screen keeps its position; only a reopened or hidden one is
    // placed.
    if (reopen || !window->isVisible()) {
        // Keep the popup on the screen: above the line when there is no room below.
        QPoint pos(x, y);
        if (const QScreen *screen = m_editor->screen()) {
            const QRect area = screen->availableGeometry();
            // Too low flips it above the line by its height plus a font line, never above the
            // screen's top; x is then held between the screen's left and right edges.
            if (pos.y() + window->height() > area.bottom())
                pos.setY(qMax(area.top(), at.y() - window->height() - m_editor->fontMetrics().height()));
            pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - window->width())));
        }
        window->move(pos);
        window->show();
    }
}

int TSynCompletionProposal::itemCount() const
{
    return m_items ? m_items->count() : int(m_itemList.size());
}

QString TSynCompletionProposal::itemText(int index) const
{
    if (index < 0 || index >= itemCount())
        return {};
    return m_items ? m_items->item(index) : m_itemList[index];
}

// With scoUseInsertList the matching insert-list entry is used, falling back to the shown text
// past its end; otherwise the shown text, stripped of pretty markup when that is on.
QString TSynCompletionProposal::insertText(int item) const
{
    if (m_options & scoUseInsertList) {
        if (m_items)
            return m_items->insert(item);
        if (item < m_insertList.size())
            return m_insertList[item];
    }
    return (m_options & scoUsePrettyText) ? prettyPlainText(itemText(item)) : itemText(item);
}

QString TSynCompletionProposal::matchKey(int item) const
{
    // Items are matched against what would be inserted, not what is shown.
    return insertText(item);
}

// With scoLimitToMatchedText only items starting with the text (ignoring case) stay and the first
// is selected; otherwise all stay and the first match is selected, or row 0 when none matches.
void TSynCompletionProposal::filter(const QString &matched)
{
    const bool limit = m_options & scoLimitToMatchedText;
    if (limit) {
        // A longer text can only narrow what is shown; anything else starts again from all.
        const bool narrowing = !m_rows.empty() && matched.startsWith(m_matched, Qt::CaseInsensitive);
        std::vector<int> rows;
        if (narrowing) {
            for (int item : m_rows)
                if (matchKey(item).startsWith(matched, Qt::CaseInsensitive))
                    rows.push_back(item);
        } else {
            for (int item = 0, n = itemCount(); item < n; ++item)
                if (matchKey(item).startsWith(matched, Qt::CaseInsensitive))
                    rows.push_back(item);
        }
        m_rows = std::move(rows);
        m_selected = m_rows.empty() ? -1 : 0;
    } else {
        const int n = itemCount();
        // Rows are rebuilt only when the count changed; here row i holds item i, so the first
        // matching item is also its row.
        if (m_rows.size() != size_t(n)) {
            m_rows.resize(size_t(n));
            for (int item = 0; item < n; ++item)
                m_rows[size_t(item)] = item;
        }
        m_selected = m_rows.empty() ? -1 : 0;
        for (int item = 0; item < n; ++item)
            if (matchKey(item).startsWith(matched, Qt::CaseInsensitive)) {
                m_selected = item;
                break;
            }
    }
    m_matched = matched;
}

void TSynCompletionProposal::select(int row)
{
    if (m_rows.empty())
        return;
    // Out-of-range moves stop at the ends, so PageDown near the end lands on the last row.
    m_selected = qBound(0, row, int(m_rows.size()) - 1);
    if (m_list)
        m_list->ensureVisible(m_selected);
}

// A hint is rebuilt in place; a list stays only while the caret is on its line, between the
// token's start and the line's end, with no token end typed since, and unchanged text changes
// nothing.
void TSynCompletionProposal::refresh()
{
    if (!m_active || m_busy)
        return;
    if (m_shownKind == ctParams) {
        execute(false);
        return;
    }
    const QString line = caretLine();
    const int caret = m_editor->caretX() - 1;
    if (m_editor->caretY() - 1 != m_line || caret < m_tokenStart || caret > line.size()) {
        cancel();
        return;
    }
    const QString matched = line.mid(m_tokenStart, caret - m_tokenStart);
    for (const QChar c : matched)
        if (isTokenEnd(c)) {
            cancel();
            return;
        }
    if (matched == m_matched)
        return;
    filter(matched);
    if (m_rows.empty()) {
        cancel();
        return;
    }
    m_list->relayout();
    m_list->ensureVisible(m_selected);
}

void TSynCompletionProposal::complete()
{
    if (!m_active || m_shownKind != ctCode || m_selected < 0)
        return;
    // Taken before cancel() clears m_rows.
    const int item = m_rows[size_t(m_selected)];
    const QString text = insertText(item);
    cancel();

    // An ordinary edit: one undo step that replaces the matched text.
    m_busy = true;
    // Line and column are 1-based for positionOf; m_busy keeps the edit's own status change from
    // refreshing this proposal.
    const qsizetype from = m_editor->positionOf(m_line + 1, m_tokenStart + 1);
    m_editor->beginUndoAction();
    m_editor->selectRange(from, m_editor->caretPos());
    m_editor->replaceSelectedText(text);
    m_editor->endUndoAction();
    m_busy = false;
}

// With the built-in timer on, a one-character trigger restarts the one-second countdown and any
// other key stops it, so the popup opens only after a pause following a trigger.
void TSynCompletionProposal::keyTimer(int key, const QString &text)
{
    if (!(m_options & scoUseBuiltInTimer))
        return;
    if (text.size() == 1 && m_triggerChars.contains(text[0]))
        m_timer.start();
    else
        m_timer.stop();
}

// The shortcut opens a popup whether one is active or not; Escape closes any popup, and the other
// keys act only on lists. Returning true keeps the key from the editor.
bool TSynCompletionProposal::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!m_shortCut.isEmpty() && QKeySequence(QKeyCombination(modifiers, Qt::Key(key))) == m_shortCut) {
        activate();
        return true;
    }
    if (!m_active)
        return false;
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (m_shownKind != ctCode)
        return false;
    // A page is m_linesInWindow rows, at least one.
    const int page = qMax(1, m_linesInWindow);
    switch (key) {
    case Qt::Key_Up:
        select(m_selected - 1);
        return true;
    case Qt::Key_Down:
        select(m_selected + 1);
        return true;
    case Qt::Key_PageUp:
        select(m_selected - page);
        return true;
    case Qt::Key_PageDown:
        select(m_selected + page);
        return true;
    // Without the option, Tab falls through and reaches the editor.
    case Qt::Key_Tab:
        if (m_options & scoCompleteWithTab) {
            complete();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_options & scoCompleteWithEnter) {
            complete();
            return true;
        }
        break;
    default:
        break;
    }
    // An end-of-token character takes the selected entry and is typed behind it.
    if ((m_options & scoEndCharCompletion) && text.size() == 1 && m_endOfTokenChr.contains(text[0]))
        complete();
    return false;
}

} // namespace platform
