// Keys in the main window that are no menu item's: F10, and Alt+letter in a script.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Fixture whose tests start the main window with a one-line script open and the editor focused.
class WindowKeysTest : public EditorFixture {
protected:
    TfmMain &startWithScript()
    {
        // The command-line override makes the window open a.pwn at start, so the editor holds
        // exactly "main()".
        platform::setCommandLineOverride({writeFile(QStringLiteral("a.pwn"), "main()\n")});
        TfmMain &w = start();
        w.show();
        w.activateWindow();
        // The keys below go to the editor, so the window must be active and the editor focused
        // before any key is sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        ui()->moCode->setFocus();
        return w;
    }
};

TEST_F(WindowKeysTest, F10FromTheEditorOpensTheFirstMenu)
{
    TfmMain &w = startWithScript();
    QTest::keyClick(ui()->moCode, Qt::Key_F10);
    // F10 must activate the File menu's action in the menu bar and must not change the script.
    EXPECT_EQ(w.menuBar()->activeAction(), ui()->miFile->menuAction());
    EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("main()"));
    ui()->miFile->close();
}

TEST_F(WindowKeysTest, AltLetterLeavesTheScriptUnmodified)
{
    startWithScript();
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_X, Qt::Key_B}) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Each letter is sent as a press and a release that carry the lowercase letter as
            // text, so an editor that ignored Alt would insert f, x or b.
            QKeyEvent event(type, key, Qt::AltModifier, QString(QChar(key).toLower()));
            QApplication::sendEvent(ui()->moCode, &event);
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("main()"));
    // The Modified flag and the disabled Save button both show that the keys did not count as an
    // edit.
    EXPECT_FALSE(Modified);
    EXPECT_FALSE(ui()->tbSave->isEnabled());
}

} // namespace
