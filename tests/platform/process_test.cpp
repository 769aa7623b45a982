// Capturing a program's output through the platform layer.
#include "platform/core/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder, which holds the scripts it runs and serves as their
// working folder.
class RunCapturedTest : public ::testing::Test {
protected:
    // Stops the test at once if the folder could not be made, so nothing is written to a bad path.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Permissions are set only when a mode is given, and only after the file is closed, so data
    // files keep the default mode.
    QString write(const QString &name, const QByteArray &bytes, QFile::Permissions mode = {})
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        if (mode)
            f.setPermissions(mode);
        return f.fileName();
    }

    // Every call rewrites the same file, prog, so each case's script replaces the last one. The
    // owner execute bit lets it run directly through its #!/bin/sh line.
    QString program(const QByteArray &body)
    {
        return write(QStringLiteral("prog"), "#!/bin/sh\n" + body,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
};

// RunCaptured with what it kept as one text, for outputs that keep everything.
bool run(const QStringList &command, const QString &workDir, QByteArray &out, qsizetype &omitted)
{
    // Head and tail are joined with no separator. Every caller here expects omitted to be 0, so
    // the joined text is the whole output in order.
    platform::HeadTailLimiter kept;
    const bool started = platform::RunCaptured(command, workDir, kept);
    out = kept.head() + kept.tail();
    omitted = kept.omitted();
    return started;
}

TEST_F(RunCapturedTest, CapturesBothStreamsAsTheyArrive)
{
    // 510 bytes written at once: the reads see two full chunks, the first with a zero byte.
    QByteArray chunks(510, 'a');
    // Bytes 255 to 509 cycle through capital letters, so a lost or repeated chunk would change the
    // text.
    for (int i = 255; i < 510; ++i)
        chunks[i] = char('A' + i % 26);
    // With the zero byte at 10, only bytes 0 to 9 of the first 255-byte chunk should survive,
    // followed by all 255 bytes of the second: 10 + 255 = 265 bytes.
    chunks[10] = '\0';
    const QString chunkFile = write(QStringLiteral("chunks"), chunks);
    QByteArray longText;
    for (int i = 0; i < 5000; ++i)
        longText += QByteArray::number(i) + '\n';
    const QString longFile = write(QStringLiteral("long"), longText);

    struct Case {
        const char *name;
        QByteArray body;
        QByteArray expected;
    };
    // Standard error lands in the same capture as standard output, in the order written. An exit
    // code of 3 still counts as started, because run reports only whether the program started.
    const Case cases[] = {
        {"streams in order", "printf 'one\\n'; printf 'two\\n' >&2; printf 'three\\n'; exit 3",
         "one\ntwo\nthree\n"},
        {"nothing at all", "exit 0", ""},
        {"quiet, then late text", "sleep 0.3; printf late", "late"},
        {"zero byte drops the rest of its chunk",
         "cat '" + QFile::encodeName(chunkFile) + "'", chunks.left(10) + chunks.mid(255)},
        {"many chunks", "cat '" + QFile::encodeName(longFile) + "'", longText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stale values show that out and omitted are overwritten even when the program prints
        // nothing.
        QByteArray out = "stale";
        qsizetype omitted = -1;
        EXPECT_TRUE(run({program(c.body)}, m_dir.path(), out, omitted));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(omitted, 0);
    }
}

TEST_F(RunCapturedTest, PassesEachArgumentWholeAndRunsInTheFolder)
{
    QDir().mkpath(path(QStringLiteral("work dir")));
    const QString prog = program("printf '[%s]\\n' \"$@\"; pwd");
    // Spaces, quotes, $( ), a semicolon, a leading dash and an empty string must each reach the
    // script as one argument. The script's pwd line then shows the folder it ran in.
    const QStringList args{QStringLiteral("-;+"), QStringLiteral("a b"), QStringLiteral("\"q\" 'r'"),
                           QStringLiteral("$(touch pwned)"), QStringLiteral("x; touch pwned"),
                           QStringLiteral("-leading"), QString()};
    QByteArray out;
    qsizetype omitted = 0;
    // The folder name holds a space, so it too must be passed whole.
    ASSERT_TRUE(run(QStringList{prog} + args, path(QStringLiteral("work dir")), out, omitted));
    QByteArray expected;
    for (const QString &a : args)
        expected += '[' + a.toUtf8() + "]\n";
    expected += QFile::encodeName(path(QStringLiteral("work dir"))) + '\n';
    EXPECT_EQ(out, expected);
    // If shell syntax in any argument had been run, it would have created this file in the working
    // folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("work dir/pwned"))));
}

TEST_F(RunCapturedTest, HoldsTheFirstAndLastLinesAndDrainsTheRest)
{
    // Ten lines or 1000 bytes at each end, lines of 100: what is kept, what is counted.
    const platform::OutputLimits limits{1000, 10, 1000, 10, 100};
    struct Case {
        const char *name;
        QByteArray body;
        QByteArray head, tail;
        qsizetype omitted;
    };
    // Writes five million x characters with no line break.
    const QByteArray bigLine = "head -c 5000000 /dev/zero | tr '\\0' x";
    const Case cases[] = {
        {"a long line loses its end, the next line stays", bigLine + "; printf '\\nerror 017\\n'",
         QByteArray(100, 'x') + "\n", "error 017\n", 5000000 - 100},
        {"many lines keep their start and their end", "i=0; while [ $i -lt 300 ]; do echo \"line $i\"; i=$((i+1)); done",
         "line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\n",
         "line 290\nline 291\nline 292\nline 293\nline 294\nline 295\nline 296\nline 297\nline 298\nline 299\n",
         90 * 8 + 190 * 9},
        {"millions of empty lines are counted", "head -c 5000000 /dev/zero | tr '\\0' '\\n'",
         QByteArray(10, '\n'), QByteArray(10, '\n'), 5000000 - 20},
        {"what a zero byte drops is not counted", "printf 'ab\\000cd\\n'", "ab", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The marker is written after the output: the program was never left blocked on a full pipe.
        const QString done = path(QStringLiteral("done"));
        QFile::remove(done);
        platform::HeadTailLimiter kept;
        // The marker is a relative path, so it lands in the working folder, m_dir. That is the
        // same file that done names.
        ASSERT_TRUE(platform::RunCaptured({program(c.body + "\n: > done")}, m_dir.path(), kept, limits));
        EXPECT_EQ(kept.head(), c.head);
        EXPECT_EQ(kept.tail(), c.tail);
        EXPECT_EQ(kept.omitted(), c.omitted);
        EXPECT_TRUE(QFile::exists(done));
    }
}

TEST_F(RunCapturedTest, ChildGetsOnlyTheStandardDescriptors)
{
    // A descriptor of ours without close-on-exec must not reach the child either.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    ASSERT_EQ(::dup2(stray, 57), 57);
    // The script counts its descriptors that point at the same pipe as its standard output; 2
    // means standard error shares that pipe and no other copy is open. It prints leaked if 57 is
    // open, and then what its standard input points to.
    const QString prog = program(
        "out=$(readlink /proc/$$/fd/1); n=0\n"
        "for f in /proc/$$/fd/*; do [ \"$(readlink $f)\" = \"$out\" ] && n=$((n+1)); done\n"
        "echo \"pipe ends: $n\"\n"
        "[ -e /proc/$$/fd/57 ] && echo leaked\n"
        "readlink /proc/$$/fd/0\n");
    QByteArray out;
    qsizetype omitted = 0;
    // The result is kept and asserted only after 57 and stray are closed, because a failing ASSERT
    // returns at once and would leave them open.
    const bool started = run({prog}, m_dir.path(), out, omitted);
    ::close(57);
    ::close(stray);
    ASSERT_TRUE(started);
    // The child's standard input is expected to be this test process's own standard input.
    EXPECT_EQ(out, "pipe ends: 2\n" + QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/0")))
                       + '\n');
}

TEST_F(RunCapturedTest, ReportsAProgramThatCannotStart)
{
    const QString script = program("echo ran");
    // Has a valid #! line but no execute bit.
    const QString plain = write(QStringLiteral("plain"), "#!/bin/sh\necho ran\n",
                                QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        const char *name;
        QString program;
        QString workDir;
    };
    const Case cases[] = {
        {"missing", path(QStringLiteral("nothing")), m_dir.path()},
        {"not executable", plain, m_dir.path()},
        {"a folder", m_dir.path(), m_dir.path()},
        {"working folder missing", script, path(QStringLiteral("gone"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A program that fails to start must still clear the stale output and set omitted to 0.
        QByteArray out = "stale";
        qsizetype omitted = -1;
        EXPECT_FALSE(run({c.program}, c.workDir, out, omitted));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(omitted, 0);
    }
}

} // namespace
