#pragma once
// A tab strip over one shared client area. Unlike QTabWidget there are no pages:
// the controls stand on the tab control itself, placed relative to its top left
// corner, and the program decides which of them show for the chosen tab.

#include <QStringList>
#include <QWidget>

class QTabBar;

namespace platform {

class TabControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList tabs READ tabs WRITE setTabs)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex)

public:
    explicit TabControl(QWidget *parent = nullptr);

    QStringList tabs() const;
    void setTabs(const QStringList &captions);

    // The chosen tab, -1 with no tabs. Setting it raises no change.
    int tabIndex() const;
    void setTabIndex(int index);

    QTabBar *tabBar() const { return m_bar; }
    // The frame below the strip.
    QRect clientRect() const;

signals:
    // The user chose another tab (mouse or keyboard).
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBar();

    QTabBar *m_bar;
    bool m_settingIndex = false;
};

} // namespace platform
