/*
 * A left press on this 5-pixel bar records the pointer's screen X and the control's width; each
 * move until release sets a new fixed width from them.
 */
#include "splitter.h"

#include <QMouseEvent>

namespace platform {

TSplitter::TSplitter(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setFixedWidth(5);
}

void TSplitter::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_control)
        return;
    m_dragging = true;
    m_startX = int(e->globalPosition().x());
    m_startWidth = m_control->width();
}

void TSplitter::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging || !m_control || !parentWidget())
        return;
    const int maxWidth = qMax(m_minSize, parentWidget()->width() - width() - m_minSize);
    // Moving right shrinks the control: 200 wide, 30 pixels right gives 170.
    const int w = m_startWidth - (int(e->globalPosition().x()) - m_startX);
    m_control->setFixedWidth(qBound(m_minSize, w, maxWidth));
}

void TSplitter::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

} // namespace platform
