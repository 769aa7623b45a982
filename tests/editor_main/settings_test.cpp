// The settings writers: each group's keys, and where a refused write stops them.
#include "support/editorfixture.h"

#include "editor/settings.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"
#include "ui_Main.h"

#include <QLabel>
#include <QListWidget>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// value reads the file at settings::path() directly. It returns "<missing>" for an absent key, so
// an absent key can be told apart from an empty value.
class SettingsTest : public EditorFixture {
protected:
    QString value(const char *section, const char *key) const
    {
        return platform::TIniFile(settings::path())
            .readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }
};

TEST_F(SettingsTest, EachWriterIsReadBackAtStartUp)
{
    settings::writeRunOptions({QStringLiteral("/srv/"), QStringLiteral("/srv/run"), QStringLiteral("-p 1")});
    settings::writeFont(QStringLiteral("Liberation Mono"), 13);
    settings::writeShowFunctionList(false);
    settings::writeFileAssoc(false);
    settings::writeWindow(true, [] { return settings::WindowBounds{-5, 7, 600, 350, 99}; });

    // The bounds passed to read are used only where a key is missing, as the next test shows. Here
    // every key was written, including the negative x.
    const settings::Startup s = settings::read({1, 2, 3, 4, 5});
    EXPECT_EQ(s.run.copyDir, QStringLiteral("/srv/"));
    EXPECT_EQ(s.run.exeFile, QStringLiteral("/srv/run"));
    EXPECT_EQ(s.run.params, QStringLiteral("-p 1"));
    EXPECT_EQ(s.fontName, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(s.fontSize, 13);
    EXPECT_FALSE(s.showFunctionList);
    EXPECT_FALSE(s.fileAssoc);
    EXPECT_TRUE(s.windowMax);
    EXPECT_EQ(s.window.x, -5);
    EXPECT_EQ(s.window.y, 7);
    EXPECT_EQ(s.window.clientWidth, 600);
    EXPECT_EQ(s.window.clientHeight, 350);
    EXPECT_EQ(s.window.splitter, 99);
}

TEST_F(SettingsTest, MissingKeysGiveTheDefaults)
{
    const settings::Startup s = settings::read({1, 2, 3, 4, 5});
    EXPECT_TRUE(s.run.copyDir.isEmpty() && s.run.exeFile.isEmpty() && s.run.params.isEmpty());
    EXPECT_EQ(s.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(s.fontSize, 10);
    EXPECT_TRUE(s.fileAssoc);
    EXPECT_TRUE(s.showFunctionList);
    EXPECT_FALSE(s.windowMax);
    EXPECT_EQ(s.window.x, 1);
    EXPECT_EQ(s.window.y, 2);
    EXPECT_EQ(s.window.clientWidth, 3);
    EXPECT_EQ(s.window.clientHeight, 4);
    EXPECT_EQ(s.window.splitter, 5);
}

// refuseSettings makes writes fail, and writeWindow then throws platform::Error. The callback is
// never called, so the bounds are asked for only after the first write has gone through.
TEST_F(SettingsTest, RefusedWindowMaxLeavesTheWindowAlone)
{
    refuseSettings();
    bool asked = false;
    EXPECT_THROW(settings::writeWindow(false, [&] {
                     asked = true;
                     return settings::WindowBounds{};
                 }),
                 platform::Error);
    EXPECT_FALSE(asked) << "the bounds were taken (and the window restored) before the first write";
}

// The close path throws on the refused write and leaves the maximised state as it was.
TEST_F(SettingsTest, RefusedCloseLeavesAMaximisedWindowMaximised)
{
    TfmMain &w = start();
    w.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
    refuseSettings();
    EXPECT_THROW(w.FormClose(), platform::Error);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

// Where the program folder's settings.ini cannot be written, the user's copy
// takes over without a word, starting from the program folder's file.
TEST_F(SettingsTest, UserCopyTakesOverWhereTheProgramFolderRefuses)
{
    const QString beside = exeDir + QStringLiteral("settings.ini");
    const QByteArray besideName = QFile::encodeName(beside);
    const QString script = writeFile(QStringLiteral("scripts/race.pwn"), "main()\n");
    writeFile(QStringLiteral("program/include/a.inc"), "native SetTimer(name[], interval);\n");
    const QByteArray stored = "[Display]\nFont_Size=13\n";
    // Each case blocks the program folder's settings.ini in a different way. Only the read-only
    // file holds stored settings, so only that case expects the user copy to start from
    // Font_Size=13.
    const struct {
        const char *what;
        std::function<void()> block;
        bool seeded;
    } cases[] = {
        {"a read-only file", [&] { writeFile(QStringLiteral("program/settings.ini"), stored);
                                   ::chmod(besideName.constData(), 0444); }, true},
        {"a folder in its place", [&] { QDir().mkpath(beside); }, false},
        {"a FIFO in its place", [&] { ::mkfifo(besideName.constData(), 0644); }, false},
        {"a program folder the user cannot write", [&] { ::chmod(QFile::encodeName(exeDir).constData(), 0555); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(QFile::encodeName(exeDir).constData(), 0755);
        ::chmod(besideName.constData(), 0644);
        // Before each case, the permissions are restored and whatever the last case left at the
        // settings path, as a file or a folder, is removed, along with the user copy's folder.
        QFile::remove(beside);
        QDir(beside).removeRecursively();
        QDir(QFileInfo(userSettings()).absolutePath()).removeRecursively();
        c.block();
        // If the program folder is still writable and nothing stands at the settings path, the
        // block did not take hold. Running as root is such a case, and the case is skipped with a
        // note.
        if (::access(QFile::encodeName(exeDir).constData(), W_OK) == 0 && !QFileInfo::exists(beside)) {
            std::printf("[   NOTE   ] %s: root writes any folder\n", c.what);
            continue;
        }
        platform::setCommandLineOverride({script});
        dialogs.messages.clear();
        TfmMain &w = start();
        EXPECT_TRUE(dialogs.messageTexts().empty());
        EXPECT_EQ(CurrentFile, script);
        EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("Quillo is ready."));
        EXPECT_GT(ui()->lbFunctions->count(), 0);
        // Without a seed, the font falls back to the default size of 10.
        EXPECT_EQ(ui()->moCode->editorFont().pointSize(), c.seeded ? 13 : 10);
        EXPECT_EQ(settings::path(), userSettings());
        EXPECT_EQ(value("General", "FileAssoc"), QStringLiteral("1"));

        // This write goes to the user copy. Close then writes WindowMax there with no message, and
        // after the window is gone both values read back from it.
        settings::writeFont(QStringLiteral("Liberation Mono"), 15);
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(dialogs.messageTexts().empty());
        window.reset();
        EXPECT_EQ(value("Display", "WindowMax"), QStringLiteral("0"));
        EXPECT_EQ(settings::read({}).fontSize, 15);
        if (c.seeded) {
            // The read-only file in the program folder keeps its bytes; only the user copy was
            // written.
            EXPECT_EQ(contents(beside), stored);
        }
    }
    ::chmod(QFile::encodeName(exeDir).constData(), 0755);
}

// Where neither place takes a write, start-up says so once and goes on, with
// the program folder's settings still read.
TEST_F(SettingsTest, NeitherPlaceWritableIsSaidOnceAndStartUpGoesOn)
{
    const QString script = writeFile(QStringLiteral("scripts/race.pwn"), "main()\n");
    writeFile(QStringLiteral("program/include/a.inc"), "native SetTimer(name[], interval);\n");
    // The read-only file blocks the program folder, and the folder made at the user copy's path
    // makes that write fail with "Is a directory".
    const QString beside = writeFile(QStringLiteral("program/settings.ini"), "[Display]\nFont_Size=13\n");
    ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), 0444), 0);
    ASSERT_TRUE(QDir().mkpath(userSettings()));
    platform::setCommandLineOverride({script});
    TfmMain &w = start();
    // Both failures come in one message, one line each. Start-up still opens the script and reads
    // Font_Size=13 from the program folder.
    EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Unable to write to ") + beside
                                                           + QStringLiteral(": Permission denied\nUnable to write to ")
                                                           + userSettings() + QStringLiteral(": Is a directory")});
    EXPECT_EQ(CurrentFile, script);
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("Quillo is ready."));
    EXPECT_GT(ui()->lbFunctions->count(), 0);
    EXPECT_EQ(ui()->moCode->editorFont().pointSize(), 13);
}

} // namespace
