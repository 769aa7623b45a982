#pragma once
// The companion tool's one window: four tabs over one shared area, the section
// readers of data.ttl, the colour chart and the interiors list.

#include "platform/core/textfile.h"

#include <QByteArray>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm7;
}

// The application title; message and error boxes carry it as their caption.
inline const QString ToolTitle = QStringLiteral("Quillo Tool");

class TForm7 : public QWidget {
    Q_OBJECT

public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

private:
    void FormCreate();
    void FormDestroy();
    void QuilloTabsChange();
    void Button6Click();
    void Button7Click();

    // The section readers: each shows its section of data.ttl in Tutorial.
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button15Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button17Click();
    void Button18Click();
    void ReadSection(const QByteArray &marker);

    void setupInteriors();
    void setupColors();

    // The pickup-line generator and the race-map converter.
    void setupGenerators();
    void WeaponChange();
    void Button5Click();
    void Button14Click();
    void Button19Click();
    void Button16Click();
    // The model id of the weapon chosen last; 0 until the first choice.
    int PickupModel = 0;

    std::unique_ptr<Ui::TForm7> ui;
    // The line reader on data.ttl, open while the window lives.
    platform::TextFile DataFile;
};

// The main window while it lives: the first one created names itself here.
extern TForm7 *Form7;
