#pragma once
// The question asked before each replacement, placed right above or below the
// matched line.

#include <QDialog>
#include <QPoint>
#include <QSize>

namespace Ui {
class TConfirmReplaceDialog;
}

// A rectangle in screen pixels; Right and Bottom lie one past the last pixel.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // Owned by the application: a dialog still alive when the program ends is freed then.
    explicit TConfirmReplaceDialog(QWidget *owner = nullptr);
    ~TConfirmReplaceDialog() override;

    Ui::TConfirmReplaceDialog *form() const { return ui; }

    // Sets the question for `search` and places the dialog for a match at X whose
    // line runs from Y1 to Y2, within `rect`; does not show it.
    void Prepare(TRect rect, int X, int Y1, int Y2, const QString &search);
    // The top-left corner Prepare gives a dialog of outer size `dialog`.
    static QPoint placement(const TRect &rect, int X, int Y1, int Y2, QSize dialog);

    void FormCreate();
    void FormDestroy();

    // Escape and the close box answer Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui::TConfirmReplaceDialog *ui;
};

// The one live confirmation dialog, or none.
extern TConfirmReplaceDialog *ConfirmReplaceDialog;
