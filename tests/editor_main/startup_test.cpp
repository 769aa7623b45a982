// Start-up, settings applied to the window, the close question and the stored geometry.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include "platform/core/inifile.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>

#include <sys/stat.h>

namespace {

// Fixture helpers for the settings file. writeSettings fills it before start(), and setting reads
// one key back after a close. ui() reaches the widgets of the window the fixture last started, so
// it is usable only between start() and window.reset().
class StartupTest : public EditorFixture {
protected:
    QString settingsPath() const { return exeDir + QStringLiteral("settings.ini"); }
    void writeSettings(const QByteArray &text) { writeFile(QStringLiteral("program/settings.ini"), text); }
    // An absent key reads as "<missing>", which tells a key that was never written apart from one
    // written empty.
    QString setting(const char *section, const char *key) const
    {
        return platform::TIniFile(settingsPath())
            .readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }
    Ui::TfmMain *ui() const { return window->form(); }
};

TEST_F(StartupTest, NoSettingsGivesDesignedDefaults)
{
    // With no settings file, start-up falls back to fixed defaults for geometry, fonts and the
    // function list.
    TfmMain &w = start();
    EXPECT_EQ(w.pos(), QPoint(192, 108));
    EXPECT_EQ(w.width(), 744);
    // The height checked leaves out the menu bar's size hint: 432 is the height below the menu
    // bar, the same figure a close stores as WindowH.
    EXPECT_EQ(w.height() - w.menuBar()->sizeHint().height(), 432);
    EXPECT_EQ(ui()->moCode->editorFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(ui()->moCode->editorFont().pointSize(), 10);
    EXPECT_EQ(ui()->lbFunctions->font().pointSize(), 10);
    EXPECT_TRUE(ui()->lbFunctions->font().bold());
    EXPECT_TRUE(ui()->miShowFunctionList->isChecked());
    EXPECT_FALSE(ui()->lbFunctions->isHidden());
    EXPECT_FALSE(ui()->spLitter->isHidden());
    EXPECT_TRUE(ui()->miAssoc->isChecked());
    EXPECT_EQ(ui()->lbFunctions->width(), 185);
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("Quillo is ready."));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillo"));
    // No file is open yet, so the editor, the function list and every action that needs a document
    // start disabled.
    EXPECT_FALSE(ui()->moCode->isEnabled());
    EXPECT_FALSE(ui()->lbFunctions->isEnabled());
    for (QAction *a : {ui()->tbSave, ui()->tbFind, ui()->tbFindNext, ui()->tbFindPrev, ui()->tbReplace,
                       ui()->tbCompile, ui()->tbCompileRun})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(CurrentFile.isEmpty());
    EXPECT_TRUE(RunCopyDir.isEmpty() && RunExeFile.isEmpty() && RunParams.isEmpty());
}

TEST_F(StartupTest, StoredSettingsAreApplied)
{
    // Section and key names are written in mixed case ([display], FONT_NAME) and are still found.
    // The quotes and trailing blank around CopyDir are dropped, and WindowY=0x20 is read as
    // hexadecimal, giving 32.
    writeSettings("[RunOpts]\r\nCopyDir = \"/srv/game/\" \r\nExeFile=/srv/game/server\r\nParams=-x 1\r\n"
                  "[display]\r\nFONT_NAME=Liberation Mono\r\nFont_Size=14\r\nShowFuncList=0\r\n"
                  "WindowX=-20\r\nWindowY=0x20\r\nWindowW=500\r\nWindowH=300\r\nSplitter=250\r\n");
    TfmMain &w = start();
    EXPECT_EQ(RunCopyDir, QStringLiteral("/srv/game/"));
    EXPECT_EQ(RunExeFile, QStringLiteral("/srv/game/server"));
    EXPECT_EQ(RunParams, QStringLiteral("-x 1"));
    EXPECT_EQ(ui()->moCode->editorFont().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(ui()->moCode->editorFont().pointSize(), 14);
    // The function list takes the stored family and size as well as the editor.
    EXPECT_EQ(ui()->lbFunctions->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(ui()->lbFunctions->font().pointSize(), 14);
    EXPECT_FALSE(ui()->miShowFunctionList->isChecked());
    EXPECT_TRUE(ui()->lbFunctions->isHidden());
    EXPECT_TRUE(ui()->spLitter->isHidden());
    // A negative X is kept as stored rather than replaced by the default.
    EXPECT_EQ(w.pos(), QPoint(-20, 32));
    EXPECT_EQ(w.width(), 500);
    EXPECT_EQ(w.height() - w.menuBar()->sizeHint().height(), 300);
    EXPECT_EQ(ui()->lbFunctions->width(), 250);
}

TEST_F(StartupTest, JunkValuesGiveDefaults)
{
    // The line before any section and the control bytes are skipped. 12.5 is no whole number and
    // "yes" is neither 0 nor 1, so the font stays 10 pt and the list stays shown. The empty
    // WindowX leaves X at 192.
    writeSettings("garbage line\n[Display]\nFont_Size=12.5\nShowFuncList=yes\nWindowX=\n\x01\x02\xff\n");
    TfmMain &w = start();
    EXPECT_EQ(ui()->moCode->editorFont().pointSize(), 10);
    EXPECT_TRUE(ui()->miShowFunctionList->isChecked());
    EXPECT_EQ(w.x(), 192);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    // The first window is destroyed so that the next start() builds a new one from the rewritten
    // file.
    window.reset();

    // WindowMax=2 maximises as well, so the flag is not tied to the value 1.
    writeSettings("[Display]\nWindowMax=2\n");
    EXPECT_TRUE(start().windowState() & Qt::WindowMaximized);
}

TEST_F(StartupTest, CloseStoresNormalGeometry)
{
    // A close with no stored settings writes the defaults that start-up chose, Splitter included.
    TfmMain &w = start();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(setting("Display", "WindowMax"), QStringLiteral("0"));
    EXPECT_EQ(setting("Display", "WindowX"), QStringLiteral("192"));
    EXPECT_EQ(setting("Display", "WindowY"), QStringLiteral("108"));
    EXPECT_EQ(setting("Display", "WindowW"), QStringLiteral("744"));
    EXPECT_EQ(setting("Display", "WindowH"), QStringLiteral("432"));
    EXPECT_EQ(setting("Display", "Splitter"), QStringLiteral("185"));
}

TEST_F(StartupTest, HiddenListKeepsItsStoredWidth)
{
    // While the list is hidden its widget width tells nothing, so the close stores the Splitter
    // value read at start, 240 here.
    writeSettings("[Display]\nShowFuncList=0\nSplitter=240\n");
    start();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(setting("Display", "Splitter"), QStringLiteral("240"));
}

TEST_F(StartupTest, RestartRestoresGeometry)
{
    // The values the first close writes are the ones the second start reads back.
    writeSettings("[Display]\nWindowX=300\nWindowY=200\nWindowW=640\nWindowH=400\nSplitter=150\n");
    start();
    EXPECT_TRUE(window->close());
    window.reset();
    TfmMain &w = start();
    EXPECT_EQ(w.pos(), QPoint(300, 200));
    EXPECT_EQ(w.width(), 640);
    EXPECT_EQ(ui()->lbFunctions->width(), 150);
}

TEST_F(StartupTest, CloseQuestionWhenModified)
{
    struct Case {
        int answer;
        bool closes;
    };
    // Cancel keeps the window open; No closes it without saving.
    for (const Case c : {Case{platform::mrCancel, false}, Case{platform::mrNo, true}}) {
        // The file is removed before start and again after it, so its presence after close() shows
        // only whether the close itself wrote it.
        QFile::remove(settingsPath());
        TfmMain &w = start();
        QFile::remove(settingsPath());   // whatever start-up wrote
        w.SetModified(true);
        dialogs.messages.clear();
        dialogs.messageAnswers = {c.answer};
        EXPECT_EQ(w.close(), c.closes);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("File modified. Save changes?"));
        EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
        // Cancel stores nothing; a close stores the geometry.
        EXPECT_EQ(QFile::exists(settingsPath()), c.closes);
        // The flag is cleared before the window is destroyed so that the next pass starts
        // unmodified.
        w.SetModified(false);
        window.reset();
    }
}

TEST_F(StartupTest, UnwritableSettingsAtCloseReportedOnceAndStillCloses)
{
    // refuseSettings makes the settings file unwritable and returns the message that refusal
    // produces. The close shows that message once, as an error, and still closes.
    TfmMain &w = start();
    const QString refusal = refuseSettings();
    dialogs.messages.clear();
    EXPECT_TRUE(w.close());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, refusal);
    EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Error);
}

TEST_F(StartupTest, CommandLineFile)
{
    const QString script = writeFile(QStringLiteral("scripts/my mode.pwn"), "main()\r\n{\r\n}\r\n");
    // Only the first argument is opened; the second is ignored.
    platform::setCommandLineOverride({script, QStringLiteral("ignored")});
    TfmMain &w = start();
    EXPECT_EQ(CurrentFile, script);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("my mode.pwn - Quillo"));
    // lineText counts from zero: index 1 is the file's second line, "{".
    EXPECT_EQ(ui()->moCode->lineText(1), QStringLiteral("{"));
    EXPECT_TRUE(ui()->moCode->isEnabled());
    EXPECT_TRUE(ui()->moCode->showLineNumbers());
    EXPECT_TRUE(ui()->lbFunctions->isEnabled());
    // A freshly loaded file is unmodified, so Save stays disabled while the other document actions
    // are enabled.
    EXPECT_FALSE(Modified);
    EXPECT_FALSE(ui()->tbSave->isEnabled());
    for (QAction *a : {ui()->tbFind, ui()->tbFindNext, ui()->tbFindPrev, ui()->tbReplace, ui()->tbCompile,
                       ui()->tbCompileRun})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("Quillo is ready."));
}

TEST_F(StartupTest, CommandLineThatIsNoFileIsIgnored)
{
    // A missing path and a folder are both skipped silently. No file is opened, no message is
    // shown and the editor stays disabled.
    for (const QString &arg : {root() + QStringLiteral("/missing.pwn"), root()}) {
        platform::setCommandLineOverride({arg});
        TfmMain &w = start();
        EXPECT_TRUE(CurrentFile.isEmpty());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillo"));
        EXPECT_FALSE(ui()->moCode->isEnabled());
        EXPECT_TRUE(dialogs.messages.empty());
        window.reset();
    }
}

TEST_F(StartupTest, CommandLineFifoShowsTheLoadsMessage)
{
    const QString fifo = root() + QStringLiteral("/pipe.pwn");
    // A named pipe exists but is no regular file. Loading it fails with a message naming the path
    // and the reason, and nothing is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    platform::setCommandLineOverride({fifo});
    TfmMain &w = start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Cannot open file \"") + fifo + QStringLiteral("\". not a regular file"));
    EXPECT_TRUE(CurrentFile.isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillo"));
    EXPECT_FALSE(ui()->moCode->isEnabled());
}

TEST_F(StartupTest, StatusPanels)
{
    const QString script = writeFile(QStringLiteral("a.pwn"), "one\n\tx = 1;\n");
    platform::setCommandLineOverride({script});
    TfmMain &w = start();
    // The window is shown so that its layout gives the status panels real widths.
    w.show();
    // setCaretXY takes the column first, then the line: (3, 2) shows as "Ln: 2   Col: 3".
    ui()->moCode->setCaretXY(3, 2);
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Ln: 2   Col: 3"));
    ui()->moCode->setCaretXY(1, 1);
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Ln: 1   Col: 1"));

    w.resize(744, w.height());
    EXPECT_EQ(w.statusPanel(0)->width(), 624);

    // ShowError writes "Error: " and the text into panel 0, and shows the bare text in a box
    // captioned "Error".
    ShowError(QStringLiteral("Unable to execute compiler..."));
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("Error: Unable to execute compiler..."));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Unable to execute compiler..."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Error"));
    // An empty status clears panel 0 only; the caret panel keeps its text.
    SetStatus(QString());
    EXPECT_TRUE(w.statusPanel(0)->text().isEmpty());
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Ln: 1   Col: 1"));
}

} // namespace

TEST_F(StartupTest, StoredSizeBeyondTheDesktopGivesTheDesktopSize)
{
    // Width, height and font size here are far beyond any screen. The shown window is kept within
    // the virtual desktop, yet no narrower than its minimum width.
    writeSettings("[Display]\nWindowW=100000\nWindowH=100000\nFont_Size=500\n");
    TfmMain &w = start();
    w.show();
    // Events are processed so that the show, and any resize it causes, is applied before
    // measuring.
    QCoreApplication::processEvents();
    const QSize desktop = w.screen()->virtualSize();
    EXPECT_LE(w.width(), desktop.width());
    EXPECT_LE(w.height(), desktop.height());
    EXPECT_GE(w.width(), w.minimumWidth());
}

// Whatever the state at close, the stored bounds are the normal ones read at start (30, 40, 500,
// 300). WindowMax is "1" only when the window is maximised and not minimised.
TEST_F(StartupTest, ClosingMaximisedOrMinimisedStoresTheNormalBounds)
{
    struct Case {
        const char *name;
        Qt::WindowStates state;
        const char *windowMax;
    } cases[] = {
        {"maximised", Qt::WindowMaximized, "1"},
        {"minimised", Qt::WindowMinimized, "0"},
        {"minimised from maximised", Qt::WindowMaximized | Qt::WindowMinimized, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings("[Display]\nWindowX=30\nWindowY=40\nWindowW=500\nWindowH=300\n");
        TfmMain &w = start();
        w.show();
        QCoreApplication::processEvents();
        w.setWindowState(c.state);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.close());
        EXPECT_EQ(setting("Display", "WindowMax"), QString::fromLatin1(c.windowMax));
        EXPECT_EQ(setting("Display", "WindowX"), QStringLiteral("30"));
        EXPECT_EQ(setting("Display", "WindowY"), QStringLiteral("40"));
        EXPECT_EQ(setting("Display", "WindowW"), QStringLiteral("500"));
        EXPECT_EQ(setting("Display", "WindowH"), QStringLiteral("300"));
        window.reset();
    }
}
