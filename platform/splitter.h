#pragma once
#include <QPointer>
#include <QWidget>

namespace platform {

// A bar between two controls; dragging it changes the width of the control to
// its right. It never snaps that control shut.
class TSplitter : public QWidget {
    Q_OBJECT

public:
    explicit TSplitter(QWidget *parent = nullptr);
    void setControl(QWidget *control) { m_control = control; }
    void setMinSize(int minSize) { m_minSize = minSize; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointer<QWidget> m_control;
    int m_minSize = 30;
    int m_startX = 0;
    int m_startWidth = 0;
    bool m_dragging = false;
};

} // namespace platform
