#pragma once
// The completion proposal's two popups, drawn from the proposal's state: the
// list of entries (ctCode) and the parameter hint (ctParams). Neither takes the
// keyboard; both read as a list and a tool tip to assistive technology.

#include "completionproposal.h"

#include <QFrame>
#include <QRect>
#include <QStringList>

class QScrollBar;

namespace platform {

class CompletionListWindow : public QFrame {
public:
    explicit CompletionListWindow(TSynCompletionProposal *owner, QWidget *parent);

    int rowHeight() const { return QFontMetrics(m_owner->m_font).height() + 2; }
    int top() const;

    void relayout();
    void ensureVisible(int row);

    // What assistive technology reads: the rows as plain text, where they are drawn.
    int rowCount() const { return int(m_owner->m_rows.size()); }
    int selectedRow() const { return m_owner->m_selected; }
    QString rowText(int row) const;
    bool rowShown(int row) const { return row >= top() && row < top() + qMax(1, m_owner->m_linesInWindow); }
    QRect rowRect(int row) const;
    int rowAt(const QPoint &local) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The keyboard stays in the editor, so the selected row is announced as the focus.
    void notifySelection();

    TSynCompletionProposal *m_owner;
    QScrollBar *m_bar;
};

class ParamHintWindow : public QFrame {
public:
    explicit ParamHintWindow(TSynCompletionProposal *owner, QWidget *parent);

    void setItems(const QStringList &items);

    const QStringList &items() const { return m_items; }
    // The text as shown, without its bold.
    QString plainText() const { return m_items.join(QLatin1Char(' ')); }
    // What is painted, left to right: the items and the blanks between them, the
    // current item bold. Painting draws exactly these.
    QList<PrettyRun> runs() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont boldFont() const;

    int contentWidth() const;

    TSynCompletionProposal *m_owner;
    QStringList m_items;
};

// Makes the popups, the completion list and hint and any open context menu,
// known to assistive technology; once is enough, after the QApplication is made
// and before the program's interface is first asked for.
void installPopupAccessibility();

} // namespace platform
