// The second and third tabs: the pickup-line generator and the race-map converter.

#include "Unit7.h"
#include "ui_Unit7.h"

#include "platform/core/memolimit.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "tool/logic/mapconvert.h"
#include "tool/logic/memonote.h"
#include "tool/logic/pickup.h"

#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace {

// The map file dialog. The dialog keeps the name chosen last, which is also what MAP shows.
platform::FileDialogRequest OpenDialog1(const QString &fileName)
{
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogRequest::Open;
    dialog.title = QStringLiteral("Выберите фаил карты MTA:Race");
    dialog.filter = QStringLiteral("Фаил карты MTA:Race|*.map");
    dialog.fileName = fileName;
    return dialog;
}

void showMessage(QWidget *parent, const QString &text)
{
    platform::MessageRequest box;
    box.caption = platform::applicationTitle();
    box.text = text;
    box.buttons = platform::mbOK;
    platform::messageBox(parent, box);
}

// What a single-line edit box does with a pasted text that holds a line break:
// it keeps the text up to the break. The box never holds one, so a break in
// its text came in with the text just put in, which ends at the cursor.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const qsizetype lf = input.indexOf(QLatin1Char('\n'));
        const qsizetype cr = input.indexOf(QLatin1Char('\r'));
        const qsizetype brk = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
        if (brk < 0)
            return Acceptable;
        if (pos > brk) {
            input.remove(brk, pos - brk);
            pos = int(brk);
        }
        input.remove(QRegularExpression(QStringLiteral("[\r\n]")));
        return Acceptable;
    }
};

// Each widget follows the one before it in the keyboard order.
void setTabChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace

void TForm7::setupGenerators()
{
    for (const PickupModelEntry &entry : PickupModelTable)
        ui->Weapon->addItem(QString::fromUtf8(entry.text));
    ui->Weapon->setCurrentIndex(-1);
    for (QLineEdit *box : {ui->X_Weapon, ui->Y_Weapon, ui->Z_Weapon})
        box->setValidator(new OneLine(box));
    // Labels size themselves to their captions.
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label9, ui->Label10, ui->Label12,
                          ui->Label13, ui->Label14, ui->Label15})
        label->adjustSize();

    setTabChain({ui->AddStaticPickup, ui->Weapon, ui->X_Weapon, ui->Y_Weapon, ui->Z_Weapon, ui->Result_ASP,
                 ui->Button5, ui->Button14});
    setTabChain({ui->CreateObj, ui->Objects, ui->Button16, ui->MAP, ui->Button19});

    connect(ui->Weapon, &QComboBox::currentIndexChanged, this, platform::guard(this, &TForm7::WeaponChange));
    connect(ui->Weapon, &QComboBox::editTextChanged, this, platform::guard(this, &TForm7::WeaponChange));
    connect(ui->Button5, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button5Click));
    connect(ui->Button14, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button14Click));
    connect(ui->Button19, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button19Click));
    connect(ui->Button16, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button16Click));
}

void TForm7::WeaponChange()
{
    PickupModel = pickupModelFor(ui->Weapon->currentIndex(), PickupModel);
}

void TForm7::Button5Click()
{
    ui->Result_ASP->appendPlainText(
        addStaticPickupLine(PickupModel, ui->X_Weapon->text(), ui->Y_Weapon->text(), ui->Z_Weapon->text()));
}

void TForm7::Button14Click()
{
    ui->Result_ASP->clear();
}

void TForm7::Button19Click()
{
    if (const std::optional<QString> name = platform::fileDialog(this, OpenDialog1(ui->MAP->text())))
        ui->MAP->setText(*name);
}

void TForm7::Button16Click()
{
    ui->Label14->hide();
    ui->Label15->hide();
    const QString path = ui->MAP->text();
    if (path.isEmpty()) {
        showMessage(this, QStringLiteral("Сначала выберите фаил с картой MTA."));
        return;
    }
    ui->Objects->clear();

    MapConversion result;
    const std::optional<QString> failure = convertMapFile(path, result);
    // Lines converted before a failed read stay shown, and so does the warning they earned.
    // Objects draws only the lines in view, so any number of bytes and lines shows
    // quickly; only a line's length needs a cap, and a last line says how much was left out.
    QByteArray shown = result.text;
    const qsizetype omitted = platform::limitForMemo(shown, shown.size(), platform::MemoMaxLineBytes, shown.size() + 1);
    shown = displayUtf8(shown);
    if (omitted > 0)
        shown += (shown.isEmpty() ? "" : "\n") + omittedNote(omitted).toUtf8();
    ui->Objects->setUtf8Text(shown);
    ui->Label14->setVisible(result.overLimit());
    ui->Label15->setVisible(result.overLimit());
    if (failure)
        throw platform::Error(*failure);
    ui->Label10->setText(QStringLiteral("Найдено %1 объектов").arg(result.count));
    ui->Label10->adjustSize();
}
