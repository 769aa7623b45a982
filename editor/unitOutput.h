#pragma once
// The compiler output window: shown modally by Compile, it runs the one compile
// of that command when it is activated and shows what the compiler printed.

#include <QDialog>

namespace Ui {
class TfmOutput;
}

class TfmOutput : public QDialog {
    Q_OBJECT

public:
    explicit TfmOutput(QWidget *owner = nullptr);
    ~TfmOutput() override;

    Ui::TfmOutput *form() const { return ui; }

    // Runs the compile; later activations of the same window do nothing.
    void FormActivate();
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);

    void reject() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::TfmOutput *ui;
    // Qt activates a window again whenever the application regains the focus.
    bool m_activated = false;
    // Window messages are handled while the compiler runs; close requests are dropped then.
    bool m_compiling = false;
};
