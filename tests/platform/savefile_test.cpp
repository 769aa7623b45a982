#include "platform/core/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray native(const QString &p) { return QFile::encodeName(p); }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList entries(const QString &sub = QString()) const
    {
        return QDir(path(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }

    QTemporaryDir m_dir;
};

// Runs `body` as an unprivileged user where we are root, since root may write
// what the cases below must see refused; the exit code is the result.
template <typename Body>
int asUser(Body body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(SaveFileTest, RefusesWhatMayNotBeWrittenAndKeepsTheOldFile)
{
    put(QStringLiteral("ro.pwn"), "old\n");
    ASSERT_EQ(::chmod(native(path(QStringLiteral("ro.pwn"))).constData(), 0444), 0);
    ASSERT_EQ(::mkfifo(native(path(QStringLiteral("fifo.pwn"))).constData(), 0666), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.pwn")));
    ASSERT_EQ(::symlink("loop.pwn", native(path(QStringLiteral("loop.pwn"))).constData()), 0);
    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"ro.pwn", "Permission denied"},     // mode 444 in a writable folder, also for root
        {"fifo.pwn", "not a regular file"},  // never waits for a reader
        {"dir.pwn", "Is a directory"},
        {"loop.pwn", "Too many levels of symbolic links"},
        {"no/such/x.pwn", "No such file or directory"},
    };
    const QStringList before = entries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(platform::saveWholeFile(path(QString::fromLatin1(c.name)), "new\n", &reason));
        EXPECT_EQ(reason, QString::fromLatin1(c.reason));
    }
    EXPECT_EQ(get(QStringLiteral("ro.pwn")), QByteArray("old\n"));
    EXPECT_EQ(entries(), before);
}

TEST_F(SaveFileTest, WritesInPlaceWhereTheFolderRefusesATemporaryFile)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    const QString name = QStringLiteral("locked/script.pwn");
    put(name, "old\n");
    const QByteArray folder = native(path(QStringLiteral("locked")));
    const QByteArray file = native(path(name));
    ASSERT_EQ(::chmod(native(m_dir.path()).constData(), 0755), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    const QString target = path(name);
    const QString fresh = path(QStringLiteral("locked/new.pwn"));
    const int result = asUser([&] {
        QString reason;
        if (!platform::saveWholeFile(target, "new text\n", &reason))
            return 1;
        // A file that does not exist yet cannot be made there at all.
        if (platform::saveWholeFile(fresh, "x", &reason) || reason != QStringLiteral("Permission denied"))
            return 2;
        return 0;
    });
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(get(name), QByteArray("new text\n"));
    EXPECT_EQ(entries(QStringLiteral("locked")), QStringList{QStringLiteral("script.pwn")});
}

TEST_F(SaveFileTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    put(QStringLiteral("big.pwn"), "old\n");
    struct sigaction before {};
    ::sigaction(SIGXFSZ, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL); // the signal would end this test program

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    const bool saved1 = platform::saveWholeFile(path(QStringLiteral("big.pwn")), QByteArray(300 * 1024, 'x'), &reason);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(saved1);
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(get(QStringLiteral("big.pwn")), QByteArray("old\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("big.pwn")});
    struct sigaction after {};
    ::sigaction(SIGXFSZ, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL); // programs started later get the default
}

} // namespace
