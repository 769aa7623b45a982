// The freedesktop files of the script-file association.
#include "platform/core/fileassoc.h"

#include "platform/core/error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString blanksQuotesAndMore = QStringLiteral("/prog dir/it's \"q\" 100% \\ $HOME `x` (1) é ü/quillo");

TEST(DesktopExec, ProgramPathsSurviveTheLine)
{
    const QString paths[] = {
        QStringLiteral("/opt/quillo/quillo"), QStringLiteral("/opt/my tools/quillo"), blanksQuotesAndMore,
        QStringLiteral("/opt/%f/%%/quillo"), QStringLiteral("/opt/tab\there/new\nline/quillo"),
        QStringLiteral("/opt/\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B/quillo"),
        QStringLiteral("/opt/a=b;c#d/quillo"),
    };
    for (const QString &path : paths) {
        const QString stored = platform::desktopExecValue(path);
        EXPECT_FALSE(stored.contains(QLatin1Char('\n')) || stored.contains(QLatin1Char('\t'))) << stored.toStdString();
        EXPECT_EQ(platform::desktopExecProgram(stored), path) << stored.toStdString();
        EXPECT_TRUE(stored.endsWith(QStringLiteral(" %f"))) << stored.toStdString();
    }
    // A plain path stays readable for simple readers of the line.
    EXPECT_EQ(platform::desktopExecValue(QStringLiteral("/opt/quillo/quillo")), QStringLiteral("/opt/quillo/quillo %f"));
    EXPECT_EQ(platform::desktopExecValue(QStringLiteral("/opt/my tools/quillo")),
              QStringLiteral("\"/opt/my tools/quillo\" %f"));
}

TEST(DesktopExec, MalformedLinesNameNoProgram)
{
    for (const char *stored : {"\"/opt/open quote %f", "/opt/bad\\qescape %f", "\"/opt/\\\\a\" %f", "", "   "})
        EXPECT_TRUE(platform::desktopExecProgram(QString::fromUtf8(stored)).isEmpty()) << stored;
}

TEST(MimeApps, DefaultApplicationEdits)
{
    const QString type = QStringLiteral("text/x-pawn-script");
    const QString id = QStringLiteral("quillo.desktop");
    const struct {
        const char *before;
        const char *after;
    } setCases[] = {
        {"", "[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n"},
        {"[Added Associations]\ntext/x-pawn-script=other.desktop;\n",
         "[Added Associations]\ntext/x-pawn-script=other.desktop;\n\n[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n"},
        {"# mine\n[Default Applications]\ntext/html=web.desktop\n\n[Added Associations]\nx/y=z.desktop;\n",
         "# mine\n[Default Applications]\ntext/x-pawn-script=quillo.desktop;\ntext/html=web.desktop\n\n[Added Associations]\nx/y=z.desktop;\n"},
        {"[Default Applications]\ntext/plain=ed.desktop\ntext/x-pawn-script = other.desktop;more.desktop;\n",
         "[Default Applications]\ntext/plain=ed.desktop\ntext/x-pawn-script=quillo.desktop;\n"},
        {"[Default Applications]\ntext/x-pawn-script-2=a.desktop", 
         "[Default Applications]\ntext/x-pawn-script=quillo.desktop;\ntext/x-pawn-script-2=a.desktop\n"},
        // Every line for the type, also in a repeated group: readers differ in which one they take.
        {"[Default Applications]\ntext/x-pawn-script=a.desktop;\ntext/plain=ed.desktop\ntext/x-pawn-script=b.desktop;\n"
         "[Added Associations]\ntext/x-pawn-script=c.desktop;\n[Default Applications]\ntext/x-pawn-script=d.desktop;\n",
         "[Default Applications]\ntext/x-pawn-script=quillo.desktop;\ntext/plain=ed.desktop\ntext/x-pawn-script=quillo.desktop;\n"
         "[Added Associations]\ntext/x-pawn-script=c.desktop;\n[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n"},
    };
    for (const auto &c : setCases)
        EXPECT_EQ(platform::withDefaultApplication(c.before, type, id), QByteArray(c.after)) << c.before;

    const struct {
        const char *before;
        const char *after;
    } removeCases[] = {
        {"[Default Applications]\ntext/html=web.desktop\ntext/x-pawn-script=quillo.desktop;\n",
         "[Default Applications]\ntext/html=web.desktop\n"},
        {"[Default Applications]\ntext/x-pawn-script=a.desktop;quillo.desktop;b.desktop\n",
         "[Default Applications]\ntext/x-pawn-script=a.desktop;b.desktop;\n"},
        // Another program's default, or ours outside the group, stays.
        {"[Default Applications]\ntext/x-pawn-script=other.desktop;\n",
         "[Default Applications]\ntext/x-pawn-script=other.desktop;\n"},
        {"[Added Associations]\ntext/x-pawn-script=quillo.desktop;\n", "[Added Associations]\ntext/x-pawn-script=quillo.desktop;\n"},
        {"[Default Applications]\ntext/x-pawn-script=quillo.desktop;\ntext/x-pawn-script=a.desktop;quillo.desktop;\n"
         "[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n",
         "[Default Applications]\ntext/x-pawn-script=a.desktop;\n[Default Applications]\n"},
        {"", ""},
    };
    for (const auto &c : removeCases)
        EXPECT_EQ(platform::withoutDefaultApplication(c.before, type, id), QByteArray(c.after)) << c.before;
}

// A private XDG tree for the platform calls.
class XdgTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/config")));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString root() const { return m_root.path(); }

    QTemporaryDir m_root;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

// A path that a desktop entry cannot name is refused before anything is written.
TEST_F(XdgTree, ProgramPathsADesktopEntryCannotNameAreRefused)
{
    const QString entry = root() + QStringLiteral("/data/applications/quillo.desktop");
    const struct {
        QString program;
        QString reason;
    } cases[] = {
        {QStringLiteral("/opt/bad\uFFFD/quillo"), QStringLiteral("Invalid or incomplete multibyte or wide character")},
        {QStringLiteral("/opt/bell\a/quillo"),
         QStringLiteral("The program's path holds a control character that a desktop entry cannot hold")},
        {QStringLiteral("/opt/del\x7f/quillo"),
         QStringLiteral("The program's path holds a control character that a desktop entry cannot hold")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        try {
            platform::registerScriptAssociation(c.program, QByteArray("png"));
            ADD_FAILURE() << "no failure raised";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + entry + QStringLiteral(": ") + c.reason);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/data")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/config")));
}

// Tabs and line breaks in a folder's name are escaped so that the validator
// of desktop entries takes the entry.
TEST_F(XdgTree, EntryWithEscapedCharactersPassesTheValidator)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const QString &program : {QStringLiteral("/opt/tab\there/new\nline/cr\r/quillo"), blanksQuotesAndMore}) {
        SCOPED_TRACE(program.toStdString());
        platform::registerScriptAssociation(program, QByteArray("png"));
        QProcess check;
        check.start(validator, {platform::scriptDesktopEntryPath()});
        ASSERT_TRUE(check.waitForFinished(10000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        EXPECT_TRUE(check.readAllStandardOutput().trimmed().isEmpty());
    }
}

// A refusal names the file and the system's reason.
TEST_F(XdgTree, RefusedWriteNamesTheFileAndTheReason)
{
    QDir().mkpath(root() + QStringLiteral("/config"));
    QFile blocker(root() + QStringLiteral("/data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        platform::registerScriptAssociation(QStringLiteral("/opt/quillo/quillo"), QByteArray("png"));
        ADD_FAILURE() << "no failure raised";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + platform::scriptIconPath(48)
                                   + QStringLiteral(": Not a directory"));
    }
}

// A desktop launcher really starts the program named in the entry with the chosen file.
TEST_F(XdgTree, LauncherStartsTheProgramWithTheFile)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString record = root() + QStringLiteral("/args.txt");
    const QString script = root() + QStringLiteral("/my file.pwn");
    for (const QString &dir : {QStringLiteral("/plain"), QStringLiteral("/prog dir/it's \"q\" 100% \\ $HOME `x` é")}) {
        const QString program = root() + dir + QStringLiteral("/quillo");
        QDir().mkpath(root() + dir);
        QFile exe(program);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + QFile::encodeName(record) + "\"\n");
        exe.close();
        exe.setPermissions(exe.permissions() | QFile::ExeOwner);
        QFile::remove(record);

        platform::registerScriptAssociation(program, QByteArray());
        QProcess launch;
        launch.start(gio, {QStringLiteral("launch"), platform::scriptDesktopEntryPath(), script});
        ASSERT_TRUE(launch.waitForFinished(10000));
        EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
        QElapsedTimer wait;
        wait.start();
        while (!QFile::exists(record) && wait.elapsed() < 5000)
            QThread::msleep(20);
        QThread::msleep(50);
        QFile got(record);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << program.toStdString();
        EXPECT_EQ(QString::fromUtf8(got.readAll()), program + QLatin1Char('\n') + script + QLatin1Char('\n'));
    }
}

} // namespace
