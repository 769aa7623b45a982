/*
 * Tests platform::saveWholeFile against targets it must refuse, folders where no temporary file
 * can be made, and a file size limit. Each case checks the reason text, that the old bytes stay
 * and that no extra entry is left in the folder. Cases that need an unprivileged writer run in a
 * forked child through asUser, whose exit code carries the result. When the test runs as root, a
 * small tmpfs mounted on a subfolder supplies a full disk.
 */
#include "platform/core/savefile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Turns a path into the local 8-bit form the POSIX calls take.
    static QByteArray native(const QString &p) { return QFile::encodeName(p); }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        return readBytes(path(name));
    }
    QStringList entries(const QString &sub = QString()) const
    {
        // Includes hidden and system entries, so a leftover temporary file would show up in the
        // list.
        return QDir(path(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }

    QTemporaryDir m_dir;
};

// Runs `body` in a child process, as an unprivileged user where we are root,
// since root may write what the cases below must see refused; the exit code
// is the result. Limits set in `body` end with the child.
template <typename Body>
int asUser(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is dropped before the user, because after setuid the process could no longer
        // change its group. A failed drop exits with 99, which matches no case's expected result.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives 100 plus the signal number, so it can never pass for the 0
    // a successful case returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(SaveFileTest, RefusesWhatMayNotBeWrittenAndKeepsTheOldFile)
{
    put(QStringLiteral("ro.pwn"), "old\n");
    ASSERT_EQ(::chmod(native(path(QStringLiteral("ro.pwn"))).constData(), 0444), 0);
    ASSERT_EQ(::mkfifo(native(path(QStringLiteral("fifo.pwn"))).constData(), 0666), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.pwn")));
    // The link points at itself, so opening it fails with a loop error instead of reaching a file.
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
    // Comparing the entry lists before and after shows that refused saves leave no temporary or
    // new files behind.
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

// A folder that refuses a temporary file (mode 555, the file the user's own)
// makes the save write in place; one that fails must leave the old bytes.
TEST_F(SaveFileTest, WritesInPlaceWhereTheFolderRefusesATemporaryFile)
{
    const bool root = ::geteuid() == 0;
    // A 1 MiB file system for the full disk; mounting needs root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("small")));
    const QByteArray small = native(path(QStringLiteral("small")));
    // The mount is tried only as root. If it fails, mounted stays false and the full-disk case is
    // skipped.
    const bool mounted = root && ::mount("tmpfs", small.constData(), "tmpfs", 0, "size=1m") == 0;
    // The guard detaches the mount even when an ASSERT leaves the test early.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(small.constData(), MNT_DETACH);
    });
    // Opens the temporary folder to other users, so the unprivileged child can reach the files
    // inside it.
    ASSERT_EQ(::chmod(native(m_dir.path()).constData(), 0755), 0);

    // 200 KiB of old bytes, more than the 64 KiB limit below. 400001 old bytes fit in the 1 MiB
    // file system, but the new 1536 KiB cannot.
    const QByteArray big(200 * 1024, 'o');
    const QByteArray large(400001, 'o');
    const struct {
        const char *what;
        const char *folder;
        QByteArray before;
        QByteArray after;
        rlim_t limit;
        const char *reason;  // null: the save goes through
    } cases[] = {
        {"grows", "locked", "old\n", "new text\n", RLIM_INFINITY, nullptr},
        {"shrinks", "locked", big, "short\n", RLIM_INFINITY, nullptr},
        {"size limit before a byte is written", "locked", "old\n", QByteArray(300 * 1024, 'n'), 64 * 1024,
         "File too large"},
        {"size limit part-way through the old bytes", "locked", big, QByteArray(100 * 1024, 'n'), 64 * 1024,
         "File too large"},
        {"full disk", "small/locked", large, QByteArray(1536 * 1024, 'n'), RLIM_INFINITY, "No space left on device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cases under small need the mount, so without root they are skipped with a note.
        if (QByteArray(c.folder).startsWith("small") && !mounted) {
            std::printf("[   NOTE   ] %s: needs root to mount a small file system\n", c.what);
            continue;
        }
        const QString folderName = QString::fromLatin1(c.folder);
        const QString name = folderName + QStringLiteral("/script.pwn");
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(folderName));
        const QByteArray folder = native(path(folderName));
        ::chmod(folder.constData(), 0755);
        put(name, c.before);
        const QByteArray file = native(path(name));
        if (root) {
            // As root, the file is given to uid and gid 65534 so that the child, which runs as
            // that user, owns it.
            ASSERT_EQ(::chown(file.constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(file.constData(), 0644), 0);
        // A 0555 folder refuses new entries, so no temporary file can be made next to the script.
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);

        const QString target = path(name);
        const int result = asUser([&] {
            const rlimit limit{c.limit, RLIM_INFINITY};
            // Only the soft limit is lowered, and only in the child. Return codes 3, 1 and 2 tell
            // a failed setrlimit, a wrong save result and a wrong reason apart.
            if (c.limit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
            QString reason;
            const bool saved = platform::saveWholeFile(target, c.after, &reason);
            if (saved != (c.reason == nullptr))
                return 1;
            return c.reason && reason != QString::fromLatin1(c.reason) ? 2 : 0;
        });
        ::chmod(folder.constData(), 0755);
        EXPECT_EQ(result, 0);
        const QByteArray now = get(name);
        // On a refusal the old bytes must be intact; on success the new bytes must be there.
        EXPECT_TRUE(now == (c.reason ? c.before : c.after)) << now.size() << " bytes";
        // Only the script itself may remain, so no temporary file is left in the folder.
        EXPECT_EQ(entries(folderName), QStringList{QStringLiteral("script.pwn")});
        QFile::remove(target);
    }

    // A file that does not exist yet cannot be made in such a folder at all.
    const QString fresh = path(QStringLiteral("locked/new.pwn"));
    ASSERT_EQ(::chmod(native(path(QStringLiteral("locked"))).constData(), 0555), 0);
    const int result = asUser([&] {
        QString reason;
        // Returns 0 only when the save fails and the reason is Permission denied.
        return platform::saveWholeFile(fresh, "x", &reason) || reason != QStringLiteral("Permission denied");
    });
    ::chmod(native(path(QStringLiteral("locked"))).constData(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(SaveFileTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    put(QStringLiteral("big.pwn"), "old\n");
    struct sigaction before {};
    ::sigaction(SIGXFSZ, nullptr, &before);
    // Checks the precondition: with the default SIGXFSZ handling, an over-limit write would end
    // this test program instead of failing the save.
    ASSERT_EQ(before.sa_handler, SIG_DFL); // the signal would end this test program

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered, so it can be raised back to the saved value afterwards.
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    // 300 KiB against a 64 KiB limit.
    const bool saved1 = platform::saveWholeFile(path(QStringLiteral("big.pwn")), QByteArray(300 * 1024, 'x'), &reason);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(saved1);
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(get(QStringLiteral("big.pwn")), QByteArray("old\n"));
    // No temporary file may be left beside the target.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("big.pwn")});
    struct sigaction after {};
    ::sigaction(SIGXFSZ, nullptr, &after);
    // The handling of SIGXFSZ must be back at the default once the save returns.
    EXPECT_EQ(after.sa_handler, SIG_DFL); // programs started later get the default
}

} // namespace
