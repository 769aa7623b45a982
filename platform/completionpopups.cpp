/*
 * Draws the completion proposal's two popups from state the proposal owns: the list reads its
 * rows, selection, font, colours and lines-in-window, and scrolls through a vertical bar whose
 * value is the first row drawn, while the hint paints its items on one line with the current one
 * bold. Neither popup takes focus, so the list announces its selected row as the focus whenever it
 * is shown or its selection moves. Accessibility interfaces follow: rows as lazily made, cached
 * children of a list, the hint as a tool tip, and an application interface that adds open context
 * menus, all handed out by one factory installed once.
 */
#include "completionpopups.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform {

namespace {

// No popup is wider than a screen: longer texts are cut before they are measured.
constexpr int kMaxTextChars = 1000;
// Caps the hint window's width and how far contentWidth keeps adding runs.
constexpr int kMaxPopupWidth = 4096;

// Cuts a text to its first kMaxTextChars characters, so a 5000-character item is drawn and
// measured as 1000.
QString visiblePart(const QString &text)
{
    return text.size() > kMaxTextChars ? text.left(kMaxTextChars) : text;
}

} // namespace

// A frameless tool-tip window shown without activation and taking no focus, so keys keep going to
// the editor.
CompletionListWindow::CompletionListWindow(TSynCompletionProposal *owner, QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_owner(owner)
    , m_bar(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(owner->objectName() + QStringLiteral("List"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // Painting starts at the bar's value, so any scroll needs a repaint.
    QObject::connect(m_bar, &QScrollBar::valueChanged, this, [this](int) { update(); });
}

int CompletionListWindow::top() const
{
    return m_bar->value();
}

// Sizes the window to the owner's width and to m_linesInWindow rows (at least one) plus the frame,
// and lets the bar scroll to rows - lines: 20 rows in 8 lines give a range of 0 to 12 with a page
// step of 8, while 5 rows give range 0 and a hidden bar.
void CompletionListWindow::relayout()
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

// Scrolls only as far as needed: a row above the top becomes the top, a row below the last shown
// line becomes the last, so with 8 lines and top 0, row 10 sets the top to 3 and shows rows 3 to
// 10.
void CompletionListWindow::ensureVisible(int row)
{
    const int lines = qMax(1, m_owner->m_linesInWindow);
    if (row < top())
        m_bar->setValue(row);
    else if (row >= top() + lines)
        m_bar->setValue(row - lines + 1);
    update();
    // select() ends here on every move, so each change of selection is announced.
    notifySelection();
}

// Rows index the owner's items through m_rows; a row out of range gives an empty text.
QString CompletionListWindow::rowText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QString item = m_owner->itemText(m_owner->m_rows[size_t(row)]);
    return (m_owner->m_options & scoUsePrettyText) ? prettyPlainText(item) : item;
}

// A row above the top gets a negative y, so callers check rowShown first.
QRect CompletionListWindow::rowRect(int row) const
{
    const int frame = frameWidth();
    const int textRight = width() - frame - (m_bar->isVisible() ? m_bar->width() : 0);
    return QRect(frame, frame + (row - top()) * rowHeight(), textRight - frame, rowHeight());
}

// The point's height below the frame is divided by the row height and added to the top; a point
// past the rows or outside the shown lines gives -1.
int CompletionListWindow::rowAt(const QPoint &local) const
{
    const int row = top() + (local.y() - frameWidth()) / rowHeight();
    return row >= 0 && row < rowCount() && rowShown(row) ? row : -1;
}

// Fills with the owner's background or the palette's base, clips to the area left of the bar, then
// draws rows from top() until the rows or the window's height run out.
void CompletionListWindow::paintEvent(QPaintEvent *)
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
        // Without pretty text the whole item is one plain run in column 0.
        const QList<PrettyRun> runs = pretty ? prettyRuns(item) : QList<PrettyRun>{PrettyRun{0, false, item}};
        int x = columnX.first();
        int column = 0;
        for (const PrettyRun &run : runs) {
            // Runs starting at or past the text's right edge are skipped; the clip cuts those that
            // cross it.
            if (x >= textRight)
                break;
            // A run in a new column jumps to that column's start but never back over text already
            // drawn; a column past m_columns leaves x where it is.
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

// Same row arithmetic as rowAt but without the rowShown check; select() bounds the row and scrolls
// it into view.
void CompletionListWindow::mousePressEvent(QMouseEvent *event)
{
    const int row = top() + (event->position().toPoint().y() - frameWidth()) / rowHeight();
    if (row >= 0 && row < int(m_owner->m_rows.size()))
        m_owner->select(row);
}

// The base class shows the window first, since notifySelection does nothing while it is invisible.
void CompletionListWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    notifySelection();
}

void CompletionListWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The clicked row is selected first, so complete() takes that row's item.
    mousePressEvent(event);
    m_owner->complete();
}

void CompletionListWindow::wheelEvent(QWheelEvent *event)
{
    // A standard wheel notch of 120 moves three rows, upward lowering the top; the bar keeps the
    // value within its range.
    m_bar->setValue(m_bar->value() - event->angleDelta().y() / 40);
}

// Sends Focus, then Selection, with the selected row as child index, matching the row indexes
// CompletionListAccessible::child uses; nothing is sent without active accessibility, a visible
// window or a selected row.
void CompletionListWindow::notifySelection()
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

ParamHintWindow::ParamHintWindow(TSynCompletionProposal *owner, QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_owner(owner)
{
    setObjectName(owner->objectName() + QStringLiteral("Hint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

// Sizes the window to the runs' width, capped at kMaxPopupWidth, and to one bold line, plus frame
// and 6 and 4 pixels of padding; the name change is sent only when the items differ, since the
// accessible name is plainText().
void ParamHintWindow::setItems(const QStringList &items)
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

QFont ParamHintWindow::boldFont() const
{
    QFont bold = m_owner->m_font;
    bold.setBold(true);
    return bold;
}

// Items a, b, c with current index 1 give a, blank, b in bold, blank, c, each item cut by
// visiblePart.
QList<PrettyRun> ParamHintWindow::runs() const
{
    QList<PrettyRun> runs;
    for (int i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            runs << PrettyRun{0, false, QStringLiteral(" ")};
        runs << PrettyRun{0, i == m_owner->m_currentIndex, visiblePart(m_items[i])};
    }
    return runs;
}

// Every run shares one baseline taken from the bold font's ascent, so bold and plain text line up.
void ParamHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = m_owner->m_background.isValid() ? m_owner->m_background
                                                              : palette().color(QPalette::ToolTipBase);
    painter.fillRect(rect(), background);
    drawFrame(&painter);
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QFont bold = boldFont();
    int x = frameWidth() + 3;
    const int y = frameWidth() + 2 + QFontMetrics(bold).ascent();
    for (const PrettyRun &run : runs()) {
        if (x >= width())
            break;
        const QFont &font = run.bold ? bold : m_owner->m_font;
        painter.setFont(font);
        painter.drawText(QPoint(x, y), run.text);
        x += QFontMetrics(font).horizontalAdvance(run.text);
    }
}

// Stops adding once the sum reaches kMaxPopupWidth, so it can pass the cap by one run; setItems
// clamps the result.
int ParamHintWindow::contentWidth() const
{
    const QFont bold = boldFont();
    int w = 0;
    for (const PrettyRun &run : runs()) {
        if (w >= kMaxPopupWidth)
            break;
        w += QFontMetrics(run.bold ? bold : m_owner->m_font).horizontalAdvance(run.text);
    }
    return w;
}

// --- what assistive technology sees of the popups ---

namespace {

// One row of the completion list; rows are no widgets of their own.
class CompletionRowAccessible : public QAccessibleInterface {
public:
    // The list is held through a QPointer, so a deleted list makes the row invalid rather than
    // dangling.
    CompletionRowAccessible(CompletionListWindow *list, int row)
        : m_list(list)
        , m_row(row)
    {
    }

    // Validity follows the list's current row count, so narrowing the filter makes rows past the
    // end invalid.
    bool isValid() const override { return m_list && m_row < m_list->rowCount(); }
    // A row has no object behind it, so the list recognises its rows by role and by the list they
    // point to.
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
    // An invalid row or one scrolled out of view has an empty rectangle.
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
    // Rows registered in child() stay with QAccessible until deleted here by their ids.
    ~CompletionListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->rowCount(); }
    // One interface is made and registered per row index and then reused, so repeated asks for a
    // row yield the same object and id.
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
        // The role check above makes this cast apply only to row interfaces; a row of another list
        // or past the count gives -1.
        const auto *row = static_cast<const CompletionRowAccessible *>(child);
        return row->list() == list() && row->row() < childCount() ? row->row() : -1;
    }
    // A point on no row gives -1, for which child() returns null.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return child(list()->rowAt(list()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface *focusChild() const override { return child(list()->selectedRow()); }

private:
    CompletionListWindow *list() const { return static_cast<CompletionListWindow *>(widget()); }

    // Mutable because the const child() fills it.
    mutable QHash<int, QAccessible::Id> m_rows;
};

// The parameter hint reads as a tool tip: its name is the text it shows.
class ParamHintAccessible : public QAccessibleWidget {
public:
    explicit ParamHintAccessible(ParamHintWindow *hint)
        : QAccessibleWidget(hint, QAccessible::ToolTip)
    {
    }

    // The name is the items joined by blanks, without the bold.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<ParamHintWindow *>(widget())->plainText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

// Context menus that are open: menus no menu bar or menu leads to.
QList<QMenu *> openContextMenus()
{
    // A visible top-level menu whose action belongs to no menu bar or menu counts as an open
    // context menu.
    QList<QMenu *> menus;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible()
                                                  && menu->menuAction()->associatedObjects().isEmpty())
            menus << menu;
    return menus;
}

// The program as assistive technology walks it. Qt leaves every popup out of
// the windows it lists; a menu bar's menus are reached through their items,
// but an open context menu, whose parent is the program, would be reached by none.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(openContextMenus().size());
    }
    // Indexes below Qt's window count go to the base; the rest index the open context menus, so
    // with 2 windows index 3 is the second menu.
    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = openContextMenus();
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child)
            return window;
        // A child that is no menu casts to null, which the list of menus never holds, giving -1.
        const int menu = int(openContextMenus().indexOf(qobject_cast<QMenu *>(child->object())));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }
};

// The application object gets ApplicationAccessible and a frame gets its interface by dynamic
// type; null for anything else leaves the object to Qt's own interfaces.
QAccessibleInterface *popupAccessible(const QString &className, QObject *object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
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

void installPopupAccessibility()
{
    // The static makes this install the factory once, though every proposal's constructor calls
    // it.
    static const bool installed = (QAccessible::installFactory(popupAccessible), true);
    Q_UNUSED(installed);
}

} // namespace platform
