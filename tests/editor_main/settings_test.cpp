// The settings writers: each group's keys, and where a refused write stops them.
#include "support/editorfixture.h"

#include "editor/settings.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"

namespace {

class SettingsTest : public EditorFixture {
protected:
    QString value(const char *section, const char *key) const
    {
        return platform::TIniFile(settings::path())
            .readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }
    // A folder in the way refuses every write, even for root.
    void refuseWrites()
    {
        QFile::remove(settings::path());
        ASSERT_TRUE(QDir().mkpath(settings::path()));
    }
};

TEST_F(SettingsTest, EachWriterIsReadBackAtStartUp)
{
    settings::writeRunOptions({QStringLiteral("/srv/"), QStringLiteral("/srv/run"), QStringLiteral("-p 1")});
    settings::writeFont(QStringLiteral("Liberation Mono"), 13);
    settings::writeShowFunctionList(false);
    settings::writeFileAssoc(false);
    settings::writeWindow(true, [] { return settings::WindowBounds{-5, 7, 600, 350, 99}; });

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

TEST_F(SettingsTest, RefusedWindowMaxLeavesTheWindowAlone)
{
    refuseWrites();
    bool asked = false;
    EXPECT_THROW(settings::writeWindow(false, [&] {
                     asked = true;
                     return settings::WindowBounds{};
                 }),
                 platform::Error);
    EXPECT_FALSE(asked) << "the bounds were taken (and the window restored) before the first write";
}

TEST_F(SettingsTest, RefusedCloseLeavesAMaximisedWindowMaximised)
{
    TfmMain &w = start();
    w.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
    refuseWrites();
    EXPECT_THROW(w.FormClose(), platform::Error);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

} // namespace
