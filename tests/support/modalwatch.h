#pragma once
// Drives the real modal dialogs a test opens: while a dialog's own event loop
// runs, the active modal widget is looked for and handed to the test.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalWatch {
public:
    // `act` gets the active modal widget each time one is found, until it returns false.
    explicit ModalWatch(std::function<bool(QWidget &modal)> act)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, act = std::move(act)] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && !act(*modal))
                m_poll.stop();
        });
        m_poll.start(10);
    }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

private:
    QTimer m_poll;
};
