#include "dlgConfirmReplace.h"
#include "ui_dlgConfirmReplace.h"

#include "platform/dialogs.h"
#include "platform/errorhandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QStyle>

TConfirmReplaceDialog *ConfirmReplaceDialog = nullptr;

namespace {

// The system's multiply-then-divide: a 64-bit product, rounded to the nearest, halves away from zero.
int mulDiv(int number, int numerator, int denominator)
{
    const qint64 product = qint64(number) * numerator;
    const qint64 half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

} // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TConfirmReplaceDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The designed place; the form's own geometry gives only the size.
    move(176, 158);
    const std::pair<QPushButton *, int> results[] = {
        {ui->btnReplace, platform::mrYes}, {ui->btnSkip, platform::mrNo},
        {ui->btnCancel, platform::mrCancel}, {ui->btnReplaceAll, platform::mrYesToAll}};
    for (const auto &[button, result] : results)
        connect(button, &QPushButton::clicked, this, [this, r = result] { done(r); });

    static bool freedAtExit = false;
    if (!freedAtExit) {
        freedAtExit = true;
        connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete ConfirmReplaceDialog; });
    }
    platform::guarded([this] { FormCreate(); });
}

TConfirmReplaceDialog::~TConfirmReplaceDialog()
{
    platform::guarded([this] { FormDestroy(); });
    delete ui;
}

void TConfirmReplaceDialog::FormCreate()
{
    const int size = ui->Image1->width();
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
}

void TConfirmReplaceDialog::FormDestroy()
{
    if (ConfirmReplaceDialog == this)
        ConfirmReplaceDialog = nullptr;
}

void TConfirmReplaceDialog::reject()
{
    done(platform::mrCancel);
}

// As in the system's dialogs, a button's access letter answers with or without
// Alt: nothing here takes typed text.
void TConfirmReplaceDialog::keyPressEvent(QKeyEvent *event)
{
    if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier))) {
        const QKeySequence withAlt(Qt::ALT | Qt::Key(event->key()));
        for (QPushButton *button : {ui->btnReplace, ui->btnSkip, ui->btnCancel, ui->btnReplaceAll})
            if (QKeySequence::mnemonic(button->text()) == withAlt) {
                button->click();
                return;
            }
    }
    QDialog::keyPressEvent(event);
}

void TConfirmReplaceDialog::Prepare(TRect rect, int X, int Y1, int Y2, const QString &search)
{
    ui->lblConfirmation->setText(tr("Replace this occurence of \"%1\"?").arg(search));
    QSize outer = frameGeometry().size();
    // A window never shown has no frame yet; the window the user works in has the
    // same decorations, and leaving them out would put the dialog over the line.
    const QWidget *active = QApplication::activeWindow();
    if (outer == size() && active && active != this)
        outer += active->frameGeometry().size() - active->size();
    move(placement(rect, X, Y1, Y2, outer));
}

QPoint TConfirmReplaceDialog::placement(const TRect &rect, int X, int Y1, int Y2, QSize dialog)
{
    const int w = int(qint64(rect.Right) - rect.Left);
    const int h = int(qint64(rect.Bottom) - rect.Top);
    const int dw = dialog.width();
    const int dh = dialog.height();
    // Sums in 64 bits: far-off coordinates must not overflow.
    qint64 left;
    if (w <= dw)
        left = qint64(rect.Left) - (dw - w) / 2;
    else if (qint64(X) + dw > rect.Right)
        left = qint64(rect.Right) - dw;
    else
        left = X;
    // Above the line when it ends below the upper two thirds, else below it.
    const qint64 twoThirds = qint64(rect.Top) + mulDiv(h, 2, 3);
    const qint64 top = Y2 > twoThirds ? qint64(Y1) - dh - 4 : qint64(Y2) + 4;
    return {int(qint32(left)), int(qint32(top))};
}
