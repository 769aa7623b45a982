// The Run Options dialog.
#include "buildfixture.h"

#include "platform/core/inifile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These tests open the dialog through its menu command and act on it through the runOptions hook
// while it is shown. They then check the values in effect and settings.ini.
class RunOptionsTest : public BuildFixture {
protected:
    template <class W>
    static W *child(QWidget &d, const char *name)
    {
        // A missing child is reported as a failure naming it; the pointer is returned either way.
        W *w = d.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The settings.ini in exeDir, which the dialog's Save writes.
    QString settings() const { return exeDir + QStringLiteral("settings.ini"); }

    QByteArray settingsText() const
    {
        return readBytes(settings());
    }

    // Shows the dialog through its menu command; `drive` acts on it while it is shown.
    void runDialog(std::function<void(TfmRunOptions &)> drive)
    {
        // drive acts on the shown dialog. Whether the dialog is still visible afterwards tells
        // whether Save refused to close it, and d.result() is passed back as the dialog's result.
        runOptions = [this, drive](TfmRunOptions &d) {
            drive(d);
            dialogOpenAfterwards = d.isVisible();
            return d.result();
        };
        window->miRunOptionsClick();
    }

    // Sets the three fields directly, with no key events.
    static void type(TfmRunOptions &d, const QString &copyDir, const QString &exeFile, const QString &params)
    {
        child<QLineEdit>(d, "edCopyDir")->setText(copyDir);
        child<QLineEdit>(d, "edExeFile")->setText(exeFile);
        child<QLineEdit>(d, "edParams")->setText(params);
    }

    static void click(TfmRunOptions &d, const char *button)
    {
        QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
    }

    // Set again by each runDialog call.
    bool dialogOpenAfterwards = false;
};

TEST_F(RunOptionsTest, Layout)
{
    start();
    TfmRunOptions d(window.get());
    EXPECT_EQ(d.objectName(), QStringLiteral("fmRunOptions"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Run Options"));
    // Equal minimum and maximum sizes of 376 by 202 make the dialog not resizable.
    EXPECT_EQ(d.minimumSize(), QSize(376, 202));
    EXPECT_EQ(d.maximumSize(), QSize(376, 202));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);

    struct Label { const char *name; QPoint pos; const char *text; };
    // The labels have no buddies, so none of them moves the focus to its field.
    for (const Label &l : {Label{"lblCopyDir", {16, 16}, "Copy script to directory:"},
                           Label{"lblExeFile", {16, 64}, "Execute this file:"},
                           Label{"lblParams", {16, 112}, "With these parameters:"}}) {
        auto *label = child<QLabel>(d, l.name);
        EXPECT_EQ(label->pos(), l.pos) << l.name;
        EXPECT_EQ(label->text(), QLatin1String(l.text));
        EXPECT_EQ(label->buddy(), nullptr);
    }
    struct Control { const char *name; QRect rect; };
    for (const Control &c : {Control{"edCopyDir", {16, 32, 337, 21}}, Control{"edExeFile", {16, 80, 337, 21}},
                             Control{"edParams", {16, 128, 337, 21}}, Control{"bnSave", {200, 160, 75, 25}},
                             Control{"bnCancel", {280, 160, 75, 25}}})
        EXPECT_EQ(child<QWidget>(d, c.name)->geometry(), c.rect) << c.name;
    // Neither button is default or auto-default, so Return in a field presses neither of them.
    for (const char *name : {"bnSave", "bnCancel"}) {
        EXPECT_FALSE(child<QPushButton>(d, name)->isDefault()) << name;
        EXPECT_FALSE(child<QPushButton>(d, name)->autoDefault()) << name;
    }
    EXPECT_EQ(child<QPushButton>(d, "bnSave")->text(), QStringLiteral("Save"));
    EXPECT_EQ(child<QPushButton>(d, "bnCancel")->text(), QStringLiteral("Cancel"));

    // Shown where designed, not centred; the focus starts in the copy folder and
    // Tab runs through the controls in their odd order.
    d.show();
    EXPECT_EQ(d.pos(), QPoint(191, 107));
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(d, "edCopyDir"));
    QStringList order;
    // Five Tab presses visit all five controls and come back to the copy folder field.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({QStringLiteral("edExeFile"), QStringLiteral("bnSave"), QStringLiteral("bnCancel"),
                                  QStringLiteral("edParams"), QStringLiteral("edCopyDir")}));
}

// Save keeps the program and parameters as typed, blanks included. It only appends "/" to the copy
// folder when the text does not already end in one: "/srv/game/gm" gives "/srv/game/gm/", an empty
// text gives "/" and "gm\\" gives "gm\\/".
TEST_F(RunOptionsTest, SaveStoresTheValuesAsTyped)
{
    start();
    struct Case {
        const char *name;
        QString copyDir;
        QString stored;
    };
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("/")},
        {"no slash", QStringLiteral("/srv/game/gm"), QStringLiteral("/srv/game/gm/")},
        {"with slash", QStringLiteral("/srv/game/gm/"), QStringLiteral("/srv/game/gm/")},
        {"backslash is no separator", QStringLiteral("gm\\"), QStringLiteral("gm\\/")},
        {"blanks are kept", QStringLiteral("  gm "), QStringLiteral("  gm /")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settings());
        QString shown;
        runDialog([&](TfmRunOptions &d) {
            type(d, c.copyDir, QStringLiteral(" /opt/server "), QStringLiteral("-x \"a b\""));
            click(d, "bnSave");
            // Read after Save, the field itself shows the value with the appended slash.
            shown = child<QLineEdit>(d, "edCopyDir")->text();
        });
        EXPECT_FALSE(dialogOpenAfterwards);
        EXPECT_EQ(shown, c.stored);
        EXPECT_EQ(RunCopyDir, c.stored);
        EXPECT_EQ(RunExeFile, QStringLiteral(" /opt/server "));
        EXPECT_EQ(RunParams, QStringLiteral("-x \"a b\""));
        const QByteArray text = settingsText();
        // The three keys are written in the order CopyDir, ExeFile, Params.
        EXPECT_LT(text.indexOf("CopyDir="), text.indexOf("ExeFile="));
        EXPECT_LT(text.indexOf("ExeFile="), text.indexOf("Params="));
        // Read back, the stored copy folder lacks its outer blanks, so "  gm /" compares as "gm
        // /", while RunCopyDir keeps them.
        const platform::TIniFile ini(settings());
        EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("CopyDir"), QStringLiteral("?")),
                  c.stored.trimmed());
    }

    // The dialog opens with the values in effect.
    QStringList opened;
    // Opened again, the fields show the values from the last Save as held in memory, blanks
    // included, not as read back from the file.
    runDialog([&](TfmRunOptions &d) {
        for (const char *name : {"edCopyDir", "edExeFile", "edParams"})
            opened << child<QLineEdit>(d, name)->text();
        click(d, "bnCancel");
    });
    EXPECT_EQ(opened, QStringList({QStringLiteral("  gm /"), QStringLiteral(" /opt/server "),
                                   QStringLiteral("-x \"a b\"")}));
}

// Save rewrites only its own keys; an unknown key in the same section and the other sections stay.
TEST_F(RunOptionsTest, SaveLeavesOtherSettingsAlone)
{
    // Written before start, with CR LF lines and an extra RunOpts key.
    writeFile(QStringLiteral("program/settings.ini"),
              "[Display]\r\nFont_Name=Courier New\r\n[RunOpts]\r\nCopyDir=old/\r\nExtra=1\r\n");
    start();
    const QByteArray before = settingsText();
    runDialog([](TfmRunOptions &d) {
        type(d, QStringLiteral("new/"), QStringLiteral("srv"), QString());
        click(d, "bnSave");
    });
    const platform::TIniFile ini(settings());
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("CopyDir"), QString()), QStringLiteral("new/"));
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("ExeFile"), QString()), QStringLiteral("srv"));
    // With "?" as the default, an empty result shows that Params was written as an empty value.
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("Params"), QStringLiteral("?")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("Extra"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Display"), QStringLiteral("Font_Name"), QString()),
              QStringLiteral("Courier New"));
    // The file did change, so the matching values above come from a real write.
    EXPECT_NE(settingsText(), before);
}

TEST_F(RunOptionsTest, CancelEscapeEnterAndTheCloseBoxChangeNothing)
{
    start();
    RunCopyDir = QStringLiteral("keep/");
    RunExeFile = QStringLiteral("keep");
    RunParams = QStringLiteral("-k");
    // There is no settings file before the dialog, so any write would show in the comparison at
    // the end.
    QFile::remove(settings());
    const QByteArray before = settingsText();

    bool openAfterKeys = false;
    runDialog([&](TfmRunOptions &d) {
        type(d, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
        // No default and no cancel button.
        for (const char *edit : {"edCopyDir", "edParams"}) {
            QTest::keyClick(child<QWidget>(d, edit), Qt::Key_Return);
            QTest::keyClick(child<QWidget>(d, edit), Qt::Key_Escape);
        }
        openAfterKeys = d.isVisible();
        click(d, "bnCancel");
    });
    EXPECT_TRUE(openAfterKeys);
    EXPECT_FALSE(dialogOpenAfterwards);

    // Closing the dialog with its close box after typing also keeps the old values.
    runDialog([](TfmRunOptions &d) {
        type(d, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
        d.close();
    });
    EXPECT_FALSE(dialogOpenAfterwards);
    // Neither the values in memory nor the settings file changed.
    EXPECT_EQ(RunCopyDir, QStringLiteral("keep/"));
    EXPECT_EQ(RunExeFile, QStringLiteral("keep"));
    EXPECT_EQ(RunParams, QStringLiteral("-k"));
    EXPECT_EQ(settingsText(), before);
}

TEST_F(RunOptionsTest, RefusedWriteKeepsTheDialogOpen)
{
    start();
    // Makes the settings write fail and gives the message that this refusal shows.
    const QString refusal = refuseSettings();
    runDialog([](TfmRunOptions &d) {
        type(d, QStringLiteral("gm"), QStringLiteral("srv"), QStringLiteral("-p"));
        click(d, "bnSave");
    });
    // A failed write keeps the dialog open and shows the refusal exactly once.
    EXPECT_TRUE(dialogOpenAfterwards);
    EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{refusal});
    // The values are in effect all the same.
    EXPECT_EQ(RunCopyDir, QStringLiteral("gm/"));
    EXPECT_EQ(RunExeFile, QStringLiteral("srv"));
    EXPECT_EQ(RunParams, QStringLiteral("-p"));
}

} // namespace
