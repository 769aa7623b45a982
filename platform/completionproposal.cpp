#include "completionproposal.h"

#include "synedit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform {

// --- pretty text and comma text ---

namespace {

bool takeCommand(const QString &text, int &pos, QLatin1String name, QString &argument)
{
    // pos stands on the backslash.
    const int open = pos + 1 + int(name.size());
    if (QStringView(text).mid(pos + 1, name.size()) != name || open >= text.size() || text[open] != QLatin1Char('{'))
        return false;
    const int close = int(text.indexOf(QLatin1Char('}'), open + 1));
    if (close < 0)
        return false;
    argument = text.mid(open + 1, close - open - 1);
    pos = close + 1;
    return true;
}

} // namespace

QList<PrettyRun> prettyRuns(const QString &text)
{
    QList<PrettyRun> runs;
    PrettyRun run;
    auto flush = [&] {
        if (!run.text.isEmpty())
            runs << run;
        run.text.clear();
    };
    int pos = 0;
    while (pos < text.size()) {
        QString argument;
        if (text[pos] == QLatin1Char('\\')) {
            if (takeCommand(text, pos, QLatin1String("column"), argument)) {
                flush();
                ++run.column;
                continue;
            }
            if (takeCommand(text, pos, QLatin1String("style"), argument)) {
                flush();
                for (int i = 0; i + 1 < argument.size(); i += 2)
                    if (argument[i + 1].toUpper() == QLatin1Char('B'))
                        run.bold = argument[i] == QLatin1Char('+') ? true
                                   : argument[i] == QLatin1Char('-') ? false
                                                                     : !run.bold;
                continue;
            }
        }
        run.text += text[pos++];
    }
    flush();
    return runs;
}

QString prettyPlainText(const QString &text)
{
    QString plain;
    for (const PrettyRun &run : prettyRuns(text))
        plain += run.text;
    return plain;
}

QStringList commaTextItems(const QString &text)
{
    QStringList items;
    const int n = int(text.size());
    auto blank = [&](int i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32; };
    int p = 0;
    while (blank(p))
        ++p;
    while (p < n) {
        QString item;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const int start = p;
            while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(','))
                ++p;
            item = text.mid(start, p - start);
        }
        items << item;
        while (blank(p))
            ++p;
        if (p < n && text[p] == QLatin1Char(',')) {
            if (p + 1 == n)
                items << QString();
            do
                ++p;
            while (blank(p));
        }
        if (p < n && text[p].unicode() == 0)
            break;
    }
    return items;
}

// --- the popup windows ---

namespace {

// No popup is wider than a screen: longer texts are cut before they are measured.
constexpr int kMaxTextChars = 1000;
constexpr int kMaxPopupWidth = 4096;

QString visiblePart(const QString &text)
{
    return text.size() > kMaxTextChars ? text.left(kMaxTextChars) : text;
}

} // namespace

class CompletionListWindow : public QFrame {
public:
    explicit CompletionListWindow(TSynCompletionProposal *owner, QWidget *parent)
        : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
        , m_owner(owner)
        , m_bar(new QScrollBar(Qt::Vertical, this))
    {
        setObjectName(owner->objectName() + QStringLiteral("List"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        m_bar->setFocusPolicy(Qt::NoFocus);
        QObject::connect(m_bar, &QScrollBar::valueChanged, this, [this](int) { update(); });
    }

    int rowHeight() const { return QFontMetrics(m_owner->m_font).height() + 2; }
    int top() const { return m_bar->value(); }

    void relayout()
    {
        const int lines = qMax(1, m_owner->m_linesInWindow);
        const int rows = int(m_owner->m_rows.size());
        const int frame = frameWidth();
        resize(m_owner->m_width, lines * rowHeight() + 2 * frame);
        const int barWidth = m_bar->sizeHint().width();
        m_bar->setGeometry(width() - frame - barWidth, frame, barWidth, height() - 2 * frame);
        m_bar->setRange(0, qMax(0, rows - lines));
        m_bar->setPageStep(lines);
        m_bar->setVisible(rows > lines);
        update();
    }

    void ensureVisible(int row)
    {
        const int lines = qMax(1, m_owner->m_linesInWindow);
        if (row < top())
            m_bar->setValue(row);
        else if (row >= top() + lines)
            m_bar->setValue(row - lines + 1);
        update();
        notifySelection();
    }

    // What assistive technology reads: the rows as plain text, where they are drawn.
    int rowCount() const { return int(m_owner->m_rows.size()); }
    int selectedRow() const { return m_owner->m_selected; }
    QString rowText(int row) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        const QString &item = m_owner->m_itemList.value(m_owner->m_rows[size_t(row)]);
        return (m_owner->m_options & scoUsePrettyText) ? prettyPlainText(item) : item;
    }
    bool rowShown(int row) const { return row >= top() && row < top() + qMax(1, m_owner->m_linesInWindow); }
    QRect rowRect(int row) const
    {
        const int frame = frameWidth();
        const int textRight = width() - frame - (m_bar->isVisible() ? m_bar->width() : 0);
        return QRect(frame, frame + (row - top()) * rowHeight(), textRight - frame, rowHeight());
    }
    int rowAt(const QPoint &local) const
    {
        const int row = top() + (local.y() - frameWidth()) / rowHeight();
        return row >= 0 && row < rowCount() && rowShown(row) ? row : -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor background = m_owner->m_background.isValid() ? m_owner->m_background : palette().color(QPalette::Base);
        painter.fillRect(rect(), background);
        drawFrame(&painter);
        const int frame = frameWidth();
        const int textRight = width() - frame - (m_bar->isVisible() ? m_bar->width() : 0);
        painter.setClipRect(frame, frame, textRight - frame, height() - 2 * frame);

        QFont bold = m_owner->m_font;
        bold.setBold(true);
        // A column is as wide as its biggest word, plus a blank's width of air.
        QList<int> columnX{frame + 2};
        const QFontMetrics plainMetrics(m_owner->m_font);
        for (const QString &word : m_owner->m_columns)
            columnX << columnX.last() + plainMetrics.horizontalAdvance(word) + plainMetrics.horizontalAdvance(QLatin1Char(' '));

        const int h = rowHeight();
        const int rows = int(m_owner->m_rows.size());
        const bool pretty = m_owner->m_options & scoUsePrettyText;
        for (int row = top(), y = frame; row < rows && y < height() - frame; ++row, y += h) {
            const bool selected = row == m_owner->m_selected;
            const QRect line(frame, y, textRight - frame, h);
            if (selected)
                painter.fillRect(line, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
            const QString item = m_owner->itemText(m_owner->m_rows[size_t(row)]);
            const QList<PrettyRun> runs = pretty ? prettyRuns(item) : QList<PrettyRun>{PrettyRun{0, false, item}};
            int x = columnX.first();
            int column = 0;
            for (const PrettyRun &run : runs) {
                if (x >= textRight)
                    break;
                if (run.column != column) {
                    column = run.column;
                    if (column < columnX.size())
                        x = qMax(x, columnX[column]);
                }
                painter.setFont(run.bold ? bold : m_owner->m_font);
                const QFontMetrics fm(painter.font());
                const QString text = visiblePart(run.text);
                painter.drawText(QPoint(x, y + 1 + fm.ascent()), text);
                x += fm.horizontalAdvance(text);
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const int row = top() + (event->position().toPoint().y() - frameWidth()) / rowHeight();
        if (row >= 0 && row < int(m_owner->m_rows.size()))
            m_owner->select(row);
    }

    void showEvent(QShowEvent *event) override
    {
        QFrame::showEvent(event);
        notifySelection();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        mousePressEvent(event);
        m_owner->complete();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        m_bar->setValue(m_bar->value() - event->angleDelta().y() / 40);
    }

private:
    // The keyboard stays in the editor, so the selected row is announced as the focus.
    void notifySelection()
    {
        if (!QAccessible::isActive() || !isVisible() || selectedRow() < 0)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(selectedRow());
        QAccessible::updateAccessibility(&focus);
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(selectedRow());
        QAccessible::updateAccessibility(&selection);
    }

    TSynCompletionProposal *m_owner;
    QScrollBar *m_bar;
};

class ParamHintWindow : public QFrame {
public:
    explicit ParamHintWindow(TSynCompletionProposal *owner, QWidget *parent)
        : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
        , m_owner(owner)
    {
        setObjectName(owner->objectName() + QStringLiteral("Hint"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setFrameStyle(QFrame::Box | QFrame::Plain);
    }

    void setItems(const QStringList &items)
    {
        const bool renamed = items != m_items;
        m_items = items;
        resize(qMin(kMaxPopupWidth, contentWidth() + 2 * frameWidth() + 6),
               QFontMetrics(boldFont()).height() + 2 * frameWidth() + 4);
        update();
        if (renamed && QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }

    const QStringList &items() const { return m_items; }
    // The text as shown, without its bold.
    QString plainText() const { return m_items.join(QLatin1Char(' ')); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor background = m_owner->m_background.isValid() ? m_owner->m_background
                                                                  : palette().color(QPalette::ToolTipBase);
        painter.fillRect(rect(), background);
        drawFrame(&painter);
        painter.setPen(palette().color(QPalette::ToolTipText));
        int x = frameWidth() + 3;
        const int y = frameWidth() + 2 + QFontMetrics(boldFont()).ascent();
        forEachItem([&](const QString &text, const QFont &font) {
            painter.setFont(font);
            painter.drawText(QPoint(x, y), text);
            x += QFontMetrics(font).horizontalAdvance(text);
            return x < width();
        });
    }

private:
    QFont boldFont() const
    {
        QFont bold = m_owner->m_font;
        bold.setBold(true);
        return bold;
    }

    // The items one after another, separated by blanks, the current one in bold,
    // while `fn` asks for more.
    template <class F>
    void forEachItem(F &&fn) const
    {
        const QFont bold = boldFont();
        for (int i = 0; i < m_items.size(); ++i) {
            if (i > 0 && !fn(QStringLiteral(" "), m_owner->m_font))
                return;
            if (!fn(visiblePart(m_items[i]), i == m_owner->m_currentIndex ? bold : m_owner->m_font))
                return;
        }
    }

    int contentWidth() const
    {
        int w = 0;
        forEachItem([&](const QString &text, const QFont &font) {
            w += QFontMetrics(font).horizontalAdvance(text);
            return w < kMaxPopupWidth;
        });
        return w;
    }

    TSynCompletionProposal *m_owner;
    QStringList m_items;
};

// --- what assistive technology sees of the popups ---

namespace {

// One row of the completion list; rows are no widgets of their own.
class CompletionRowAccessible : public QAccessibleInterface {
public:
    CompletionRowAccessible(CompletionListWindow *list, int row)
        : m_list(list)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_list && m_row < m_list->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_list ? m_list->rowText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid() || !m_list->rowShown(m_row))
            return {};
        const QRect local = m_list->rowRect(m_row);
        return QRect(m_list->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        st.selectable = true;
        st.focusable = true;
        if (m_row == m_list->selectedRow())
            st.selected = st.focused = true;
        if (!m_list->rowShown(m_row) || !m_list->isVisible())
            st.invisible = st.offscreen = true;
        return st;
    }

    int row() const { return m_row; }
    const CompletionListWindow *list() const { return m_list.data(); }

private:
    QPointer<CompletionListWindow> m_list;
    int m_row;
};

// The completion list: its children are its rows, made when asked for, kept by row.
class CompletionListAccessible : public QAccessibleWidget {
public:
    explicit CompletionListAccessible(CompletionListWindow *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }
    ~CompletionListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->rowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = m_rows.constFind(index); found != m_rows.cend())
            return QAccessible::accessibleInterface(*found);
        auto *row = new CompletionRowAccessible(list(), index);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->role() != QAccessible::ListItem)
            return -1;
        const auto *row = static_cast<const CompletionRowAccessible *>(child);
        return row->list() == list() && row->row() < childCount() ? row->row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return child(list()->rowAt(list()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface *focusChild() const override { return child(list()->selectedRow()); }

private:
    CompletionListWindow *list() const { return static_cast<CompletionListWindow *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_rows;
};

// The parameter hint reads as a tool tip: its name is the text it shows.
class ParamHintAccessible : public QAccessibleWidget {
public:
    explicit ParamHintAccessible(ParamHintWindow *hint)
        : QAccessibleWidget(hint, QAccessible::ToolTip)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<ParamHintWindow *>(widget())->plainText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

QAccessibleInterface *popupAccessible(const QString &className, QObject *object)
{
    // Both popups are plain frames to the meta-object system.
    if (className != QLatin1String("QFrame"))
        return nullptr;
    if (auto *list = dynamic_cast<CompletionListWindow *>(object))
        return new CompletionListAccessible(list);
    if (auto *hint = dynamic_cast<ParamHintWindow *>(object))
        return new ParamHintAccessible(hint);
    return nullptr;
}

} // namespace

// --- the editor's keys, shared by every proposal attached to it ---

// Sees each key before the editor (for shortcuts, the list's keys and the timers)
// and again after it (to follow the caret), so the popups react in the same step.
class CompletionKeyHub : public QObject {
public:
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
        const QList<TSynCompletionProposal *> proposals = m_proposals;
        for (TSynCompletionProposal *p : proposals)
            p->keyTimer(key->key(), key->text());
        for (TSynCompletionProposal *p : proposals)
            if (p->handleKey(key->key(), key->modifiers(), key->text()))
                return true;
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
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    m_font = QApplication::font();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_editor->isEnabled() && m_editor->isVisible())
            activate();
    });
    m_hub = CompletionKeyHub::of(editor);
    m_hub->add(this);
    static const bool accessible = (QAccessible::installFactory(popupAccessible), true);
    Q_UNUSED(accessible);
}

TSynCompletionProposal::~TSynCompletionProposal()
{
    if (m_hub)
        m_hub->remove(this);
    delete m_list;
    delete m_hint;
}

bool TSynCompletionProposal::isTokenEnd(QChar c) const
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || m_endOfTokenChr.contains(c);
}

QString TSynCompletionProposal::caretLine() const
{
    return m_editor->lineText(m_editor->caretY() - 1);
}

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

void TSynCompletionProposal::activate()
{
    m_timer.stop();
    cancel();
    execute(true);
}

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
    return m_editor->screenPoint(m_editor->positionOf(line, column + 1)) + QPoint(0, m_editor->lineHeight(line));
}

void TSynCompletionProposal::execute(bool reopen)
{
    if (m_busy)
        return;
    m_busy = true;
    const SynCompletionType kind = reopen ? m_defaultType : m_shownKind;
    const QString line = caretLine();
    const int caret = qMin(m_editor->caretX() - 1, int(line.size()));
    int start = caret;
    while (start > 0 && !isTokenEnd(line[start - 1]))
        --start;

    QString input = previousToken();
    const QPoint at = caretPoint(kind == ctCode ? start : caret);
    int x = at.x();
    int y = at.y();
    bool canExecute = true;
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
    if (reopen || !window->isVisible()) {
        // Keep the popup on the screen: above the line when there is no room below.
        QPoint pos(x, y);
        if (const QScreen *screen = m_editor->screen()) {
            const QRect area = screen->availableGeometry();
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
    return insertText(item);
}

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
    m_selected = qBound(0, row, int(m_rows.size()) - 1);
    if (m_list)
        m_list->ensureVisible(m_selected);
}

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
    const int item = m_rows[size_t(m_selected)];
    const QString text = insertText(item);
    cancel();

    // An ordinary edit: one undo step that replaces the matched text.
    m_busy = true;
    const qsizetype from = m_editor->positionOf(m_line + 1, m_tokenStart + 1);
    m_editor->beginUndoAction();
    m_editor->selectRange(from, m_editor->caretPos());
    m_editor->replaceSelectedText(text);
    m_editor->endUndoAction();
    m_busy = false;
}

void TSynCompletionProposal::keyTimer(int key, const QString &text)
{
    if (!(m_options & scoUseBuiltInTimer))
        return;
    if (text.size() == 1 && m_triggerChars.contains(text[0]))
        m_timer.start();
    else
        m_timer.stop();
}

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
