// The tool's line reader: line ends, the dropped CR, Ctrl+Z, reads past the end and failures.

#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One reader scenario: a label for SCOPED_TRACE, the raw bytes written to the file, and the lines
// readLine must hand back, in order.
struct LineCase {
    const char *name;
    QByteArray bytes;
    QByteArrayList lines;
};

// Runs of one byte put a line break at a chosen offset. For example, big(65535, 'a') + "\r\n"
// places the CR at byte 65535, the last of the first 64 KiB, and the LF at byte 65536.
QByteArray big(qsizetype n, char c) { return QByteArray(n, c); }

class TextFileTest : public ::testing::Test {
protected:
    // Always the same f.txt, opened with Truncate, so each call replaces what an earlier call
    // wrote.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning
        // void. A failed open still returns the path, and the test's own open then fails.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextFileTest, SplitsLinesByTheReaderRules)
{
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
        while (!file.atEnd()) {
            ASSERT_TRUE(file.readLine(line));
            got << line;
        }
        EXPECT_EQ(got, c.lines);
        // Past the end every read gives an empty line, without a failure.
        for (int i = 0; i < 3; ++i) {
            line = "stale";
            EXPECT_TRUE(file.readLine(line));
            EXPECT_TRUE(line.isEmpty());
        }
        EXPECT_TRUE(file.close());
    }
}

TEST_F(TextFileTest, ReportsEveryFailedStep)
{
    platform::TextFile file;
    QByteArray line;
    // On a file never opened, readLine fails. atEnd also reports false, so a while (!atEnd()) loop
    // like the one above ends only through that failure.
    EXPECT_FALSE(file.readLine(line));
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("not open")));
    EXPECT_FALSE(file.atEnd());
    EXPECT_FALSE(file.close());

    const QString missing = dir.filePath(QStringLiteral("missing.ttl"));
    EXPECT_FALSE(file.open(missing));
    EXPECT_TRUE(file.errorString().contains(missing)) << file.errorString().toStdString();
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("No such file"))) << file.errorString().toStdString();
    EXPECT_FALSE(file.isOpen());

    // The temporary folder itself stands in for a path that exists but cannot be read as a file.
    EXPECT_FALSE(file.open(dir.path()));
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("directory"))) << file.errorString().toStdString();

    ASSERT_TRUE(file.open(write("x\n")));
    // A second open on an open file fails and keeps the first file open, as the isOpen check
    // shows.
    EXPECT_FALSE(file.open(write("x\n")));
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.close());
    // Close succeeds once; a second close fails, as it did before any open.
    EXPECT_FALSE(file.close());
}
