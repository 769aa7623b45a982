// The tool's line reader: line ends, the dropped CR, Ctrl+Z, reads past the end and failures.

#include "platform/core/textfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One reader case: the file's bytes and the lines readLine must return for them, in order; `name`
// labels any failure through SCOPED_TRACE.
struct LineCase {
    const char *name;
    QByteArray bytes;
    QByteArrayList lines;
};

// Builds long runs that push a line break onto a chunk edge: 65535 'a' plus "\r\n" puts the CR at
// byte 65535, the last byte of the first 64 KiB, and the LF first in the next chunk.
QByteArray big(qsizetype n, char c) { return QByteArray(n, c); }

class TextFileTest : public ::testing::Test {
protected:
    // Every call rewrites the same f.txt in the fixture's folder. EXPECT rather than ASSERT: a
    // failed write is reported, the path is still returned, and the later open fails.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextFileTest, SplitsLinesByTheReaderRules)
{
    // A lone CR never breaks a line: it is dropped wherever it stands, so "a\r\r\n" gives "a". An
    // empty file gives no lines because atEnd is already true before the first read.
    const LineCase cases[] = {
        {"empty file", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"no break after the last line", "a\nb", {"a", "b"}},
        {"empty lines", "\n\nx\n\n", {"", "", "x", ""}},
        {"lone CR is dropped", "a\rb\rc\n", {"abc"}},
        {"CR-only file is one line", "one\rtwo\rthree\r", {"onetwothree"}},
        {"CR CR LF", "a\r\r\nb\n", {"a", "b"}},
        {"Ctrl+Z ends the file", QByteArray("a\nb\x1a" "c\nd\n"), {"a", "b"}},
        {"Ctrl+Z first", QByteArray("\x1a" "a\n"), {}},
        {"binary bytes kept", QByteArray("\0\xff\x80\n", 4), {QByteArray("\0\xff\x80", 3)}},
        // Line breaks that straddle the 64 KiB read chunks.
        {"CR LF across a chunk", big(65535, 'a') + "\r\nb", {big(65535, 'a'), "b"}},
        {"LF right after a chunk", big(65536, 'a') + "\nb", {big(65536, 'a'), "b"}},
        {"Ctrl+Z in a later chunk", big(70000, 'a') + "\x1a" "b", {big(70000, 'a')}},
        {"line of megabytes", big(3 << 20, 'x') + "\r\ny", {big(3 << 20, 'x'), "y"}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextFile file;
        ASSERT_TRUE(file.open(write(c.bytes)));
        QByteArrayList got;
        QByteArray line;
        // An ASSERT stops this case at the first failed read, so a reader that fails and never
        // reaches atEnd cannot loop forever.
        while (!file.atEnd()) {
            ASSERT_TRUE(file.readLine(line));
            got << line;
        }
        EXPECT_EQ(got, c.lines);
        // Past the end every read gives an empty line, without a failure.
        for (int i = 0; i < 3; ++i) {
            // Filling `line` first shows that a read past the end empties it, not that it leaves
            // the old text in place.
            line = "stale";
            EXPECT_TRUE(file.readLine(line));
            EXPECT_TRUE(line.isEmpty());
        }
        EXPECT_TRUE(file.close());
    }
}

// Run on a never-opened object in this order: readLine fails with "not open", atEnd answers false
// rather than true, and close fails.
TEST_F(TextFileTest, ReportsEveryFailedStep)
{
    platform::TextFile file;
    QByteArray line;
    EXPECT_FALSE(file.readLine(line));
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("not open")));
    EXPECT_FALSE(file.atEnd());
    EXPECT_FALSE(file.close());

    const QString missing = dir.filePath(QStringLiteral("missing.ttl"));
    EXPECT_FALSE(file.open(missing));
    EXPECT_TRUE(file.errorString().contains(missing)) << file.errorString().toStdString();
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("No such file"))) << file.errorString().toStdString();
    EXPECT_FALSE(file.isOpen());

    EXPECT_FALSE(file.open(dir.path()));
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("directory"))) << file.errorString().toStdString();

    // A second open while a file is open fails and keeps the first file open; only the first close
    // succeeds.
    ASSERT_TRUE(file.open(write("x\n")));
    EXPECT_FALSE(file.open(write("x\n")));
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.close());
}

TEST_F(TextFileTest, RefusesWhatIsNoRegularFile)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero and /dev/null are character devices, refused the same way as the pipe.
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        platform::TextFile file;
        EXPECT_FALSE(file.open(path));   // returns at once, with no writer on the pipe
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(file.errorString().contains(path)) << file.errorString().toStdString();
        EXPECT_TRUE(file.errorString().contains(QStringLiteral("not a regular file")))
            << file.errorString().toStdString();
    }
    // A link to a regular file is that file; its reads block as usual (no O_NONBLOCK left).
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    // On Unix QFile::link makes a symbolic link, which open follows to the regular file.
    ASSERT_TRUE(QFile::link(write("a\nb\n"), link));
    platform::TextFile file;
    ASSERT_TRUE(file.open(link));
    QByteArray line;
    ASSERT_TRUE(file.readLine(line));
    EXPECT_EQ(line, "a");
}

TEST_F(TextFileTest, ACappedReadKeepsTheStartAndCountsTheRest)
{
    // Worked cuts: "abcdefg" with keep 2 gives "ab" and 7-2=5 dropped. In "ab\r\rcd\r\n" the CRs
    // are removed first, leaving "abcd", so 4-2=2 are dropped. A line of 200000 'q' with keep 3
    // drops 199997.
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype keep;
        QByteArrayList lines;
        QList<qsizetype> dropped;
    } cases[] = {
        {"short lines whole", "ab\ncd\n", 5, {"ab", "cd"}, {0, 0}},
        {"exactly the cap", "abcde\n", 5, {"abcde"}, {0}},
        {"cut lines", "abcdefg\nxyz\n", 2, {"ab", "xy"}, {5, 1}},
        {"CRs are not counted", "ab\r\rcd\r\nx\n", 2, {"ab", "x"}, {2, 0}},
        // A capped read keeps what a whole read gives, up to the cap.
        {"CRs take no room", "\r\r==SERVER==\na\r\rbc\rd\n", 10, {"==SERVER==", "abcd"}, {0, 0}},
        {"CRs after the cap", "ab\r\r\n", 2, {"ab"}, {0}},
        {"a line across chunks", big(200000, 'q') + "\nz", 3, {"qqq", "z"}, {200000 - 3, 0}},
        {"nothing kept", "abc\n", 0, {""}, {3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextFile file;
        ASSERT_TRUE(file.open(write(c.bytes)));
        QByteArrayList got;
        QList<qsizetype> dropped;
        QByteArray line;
        // Starts at -1, so a read that never writes the dropped count shows up as -1 in the
        // results.
        qsizetype d = -1;
        while (!file.atEnd()) {
            ASSERT_TRUE(file.readLine(line, c.keep, &d));
            got << line;
            dropped << d;
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(dropped, c.dropped);
    }
}
