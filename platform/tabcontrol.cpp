/*
 * Shows a QTabBar strip across the top of a widget and draws a tab-widget frame below it, with no
 * pages of its own. layoutBar places the bar when the control is built, after setTabs and on each
 * resize, and lowers it beneath sibling controls. paintEvent gives the style the bar's geometry,
 * its current tab and clientRect, and the style draws the frame from them. The m_settingIndex flag
 * is set around setTabs and setTabIndex so that the currentChanged handler stays silent, and
 * changed is emitted only for changes made any other way.
 */
#include "tabcontrol.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform {

TabControl::TabControl(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    m_bar->setObjectName(QStringLiteral("tabBar"));
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    connect(m_bar, &QTabBar::currentChanged, this, [this] {
        if (!m_settingIndex)
            emit changed();
    });
    layoutBar();
}

QStringList TabControl::tabs() const
{
    QStringList captions;
    for (int i = 0; i < m_bar->count(); ++i)
        captions << m_bar->tabText(i);
    return captions;
}

void TabControl::setTabs(const QStringList &captions)
{
    m_settingIndex = true;
    while (m_bar->count() > 0)
        m_bar->removeTab(0);
    for (const QString &caption : captions)
        m_bar->addTab(caption);
    m_settingIndex = false;
    layoutBar();
}

int TabControl::tabIndex() const
{
    return m_bar->currentIndex();
}

void TabControl::setTabIndex(int index)
{
    m_settingIndex = true;
    m_bar->setCurrentIndex(index);
    m_settingIndex = false;
}

QRect TabControl::clientRect() const
{
    // The frame starts one pixel above the bar's bottom edge so that the two overlap. A 24-pixel
    // bar gives top 23, and a bar with no height gives 0.
    const int top = qMax(0, m_bar->height() - 1);
    return QRect(0, top, width(), height() - top);
}

void TabControl::layoutBar()
{
    const QSize hint = m_bar->sizeHint();
    // The bar is inset two pixels on the left and capped to the width less 4. A control 100 wide
    // with a 150-wide hint gives a bar 96 wide.
    m_bar->setGeometry(2, 0, qMin(hint.width(), qMax(0, width() - 4)), hint.height());
    // The strip stays below the controls that stand on the tab control.
    m_bar->lower();
    update();
}

void TabControl::resizeEvent(QResizeEvent *)
{
    layoutBar();
}

void TabControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = clientRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    frame.tabBarRect = m_bar->geometry();
    frame.selectedTabRect = m_bar->tabRect(m_bar->currentIndex()).translated(m_bar->pos());
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace platform
