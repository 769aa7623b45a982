// A script read into the control's text and written back, without a window.
#include "platform/core/codepage.h"
#include "support/testfiles.h"
#include "platform/core/error.h"
#include "platform/core/scriptfile.h"
#include "platform/core/wholefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace platform;

class ScriptFileTest : public ::testing::Test {
protected:
    // Resets the system code page after each test, so a page set by one test does not carry into
    // the next.
    void TearDown() override { setSystemCodePage(0); }

    // With the default name, each call overwrites the same script.pwn.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("script.pwn"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    static QByteArray contents(const QString &path) { return readBytes(path); }

    // Reads `path` as the control does; the starts counted and the text kept.
    ScriptForm read(const QString &path)
    {
        // The first callback runs at each start of a read and clears text, so a retried read
        // begins empty. The second callback appends each piece as it arrives.
        return readScript(path, {[this](const ScriptForm &) {
                                     ++starts;
                                     text.clear();
                                 },
                                 [this](const char *piece, qsizetype size) { text.append(piece, size); }});
    }
    // The message of the Error `run` raises.
    template <typename F>
    QString failure(F run)
    {
        // Returns the platform Error's message, or records a failure and returns an empty string
        // if run throws nothing.
        try {
            run();
        } catch (const Error &e) {
            return e.message();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    QTemporaryDir m_dir;
    int starts = 0;
    QByteArray text;
};

TEST_F(ScriptFileTest, EveryByteComesBackInEveryCodePageAndLineBreakStyle)
{
    // Each code page is set as the system page, and then the same lines are tried with every line
    // break style.
    const QByteArray lines = everyByteInLines();
    for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        setSystemCodePage(number);
        const CodePage &page = CodePage::forNumber(number);
        for (const LineBreak style : {LineBreak::CRLF, LineBreak::LF, LineBreak::CR}) {
            SCOPED_TRACE(testing::Message() << number << " " << lineBreakBytes(style).toHex().constData());
            QByteArray file = lines;
            // Every line break in the file becomes the style under test.
            file.replace("\n", lineBreakBytes(style));
            const QString path = write(file);
            const ScriptForm form = read(path);
            EXPECT_EQ(form.lineBreak, style);
            EXPECT_FALSE(form.utf8);
            EXPECT_FALSE(form.ascii);
            EXPECT_EQ(form.codePage, &page);
            // The text holds the decoded lines with the final break removed, which is why
            // lines.chopped(1) is compared.
            EXPECT_EQ(QString::fromUtf8(text), page.decode(lines.chopped(1)));
            // form.textSize is an upper bound on the text size, not the exact size.
            EXPECT_LE(text.size(), form.textSize);
            const QString saved = m_dir.filePath(QStringLiteral("saved.pwn"));
            writeScript(saved, text, form);
            // Writing the text back with the form that was read must give the file's exact bytes.
            EXPECT_EQ(contents(saved), file);
        }
    }
}

TEST_F(ScriptFileTest, FormOfTheBytesRead)
{
    setSystemCodePage(1251);
    struct Case {
        QByteArray file;
        QByteArray text;
        LineBreak lineBreak;
        bool utf8, ascii, oneEmptyLine;
    };
    // The first break sets the style, even when later breaks differ, and every break becomes a
    // newline in the text. An empty file reads as CRLF and ASCII. A single break is the one case
    // marked oneEmptyLine, while two breaks give one newline of text.
    const Case cases[] = {
        {"a\r\nb\n", "a\nb", LineBreak::CRLF, false, true, false},
        {"a\rb", "a\nb", LineBreak::CR, false, true, false},
        {"", "", LineBreak::CRLF, false, true, false},
        {"\n", "", LineBreak::LF, false, true, true},
        {"\n\n", "\n", LineBreak::LF, false, true, false},
        {"\xd0\xb0\n", "\xd0\xb0", LineBreak::LF, true, false, false},
        {"\xe0\n", "\xd0\xb0", LineBreak::LF, false, false, false},    // "а" in 1251
        {"\xef\xbb\xbf\r\n", "\xef\xbb\xbf", LineBreak::CRLF, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toHex().toStdString());
        const ScriptForm form = read(write(c.file));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(form.lineBreak, c.lineBreak);
        EXPECT_EQ(form.utf8, c.utf8);
        EXPECT_EQ(form.ascii, c.ascii);
        EXPECT_EQ(form.oneEmptyLine, c.oneEmptyLine);
        const QString saved = m_dir.filePath(QStringLiteral("saved.pwn"));
        writeScript(saved, text, form);
        // Reading the saved file again must give the same style and the same text.
        EXPECT_EQ(read(saved).lineBreak, c.file.isEmpty() ? LineBreak::CRLF : c.lineBreak);
        EXPECT_EQ(text, c.text);
    }
}

// The bytes this process has read so far: never the same at two reads.
TEST_F(ScriptFileTest, FileThatKeepsChangingIsRefusedAfterThreeTries)
{
    const QString path = m_dir.filePath(QStringLiteral("changing.pwn"));
    // The link targets this process's own read counters, which change with every read, so no two
    // reads of the file can match.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/io"), path));
    EXPECT_EQ(failure([&] { read(path); }),
              QStringLiteral("Cannot open file \"%1\". It changed while it was read").arg(path));
    // Three tries mean the start callback ran three times before the read was refused.
    EXPECT_EQ(starts, 3);
}

TEST_F(ScriptFileTest, FileThatCannotBeReadStartsNoText)
{
    const QString big = m_dir.filePath(QStringLiteral("big.pwn"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over MaxFileSize.
        ASSERT_TRUE(f.resize(MaxFileSize + 1));   // sparse: takes no room on disk
    }
    const QString missing = m_dir.filePath(QStringLiteral("missing.pwn"));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {big, QStringLiteral("File too large")},
        {missing, QStringLiteral("No such file or directory")},
        {m_dir.path(), QStringLiteral("Is a directory")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(failure([&] { read(c.path); }), QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason));
        // A file refused before reading begins never calls the start callback.
        EXPECT_EQ(starts, 0);
    }
}

TEST_F(ScriptFileTest, CharacterTheCodePageCannotStoreIsRefusedByName)
{
    setSystemCodePage(1251);
    // 100000 repeats test that line counting stays right past a very long line.
    const QByteArray longLine = QByteArray("\xd0\xb0").repeated(100000);   // "а", as the control holds it
    const struct {
        const char *name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"on the second line", "\xd0\xb0\nx \xe4\xb8\xad y", QStringLiteral("Line 2 holds \"中\" (U+4E2D)")},
        {"after a long line", longLine + "\n\xe4\xb8\xad", QStringLiteral("Line 2 holds \"中\" (U+4E2D)")},
        {"beyond the plane", "\xd0\xb0\xf0\x9f\x98\x80", QStringLiteral("Line 1 holds \"😀\" (U+1F600)")},
        {"a control character", "\xd0\xb0\n\n\n\xc2\x80", QStringLiteral("Line 4 holds \"\u0080\" (U+0080)")},
    };
    // A non-ASCII form set to code page 1251 makes every character in the text be checked against
    // that page.
    ScriptForm form;
    form.ascii = false;
    form.codePage = &CodePage::forNumber(1251);
    const QString path = write("old\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure([&] { writeScript(path, c.text, form); }),
                  QStringLiteral("Cannot save file \"%1\". %2, which the script's code page, Windows-1251, cannot "
                                 "store.")
                      .arg(path, c.message));
        // A refused save leaves the file's old bytes in place.
        EXPECT_EQ(contents(path), QByteArray("old\r\n"));
    }
}

// A script read as ASCII stores a character its code page lacks as UTF-8, and
// is UTF-8 from then on; one read as code-page text stores what it can in its code page.
TEST_F(ScriptFileTest, WriteTellsHowTheScriptIsNowStored)
{
    setSystemCodePage(1251);
    const QString path = m_dir.filePath(QStringLiteral("saved.pwn"));
    struct Case {
        const char *name;
        bool ascii, utf8;
        QByteArray text, saved;
        bool nowAscii, nowUtf8;
    };
    // Every saved value ends in CRLF, so a default ScriptForm writes that break after the last
    // line. Text the code page can store is written in it as one byte; text it cannot store makes
    // the whole text UTF-8.
    const Case cases[] = {
        {"ascii, Cyrillic typed", true, false, "\xd0\x96", "\xc6\r\n", false, false},
        {"ascii, Chinese typed", true, false, "\xd0\x96\xe4\xb8\xad", "\xd0\x96\xe4\xb8\xad\r\n", true, true},
        {"ascii, ascii typed", true, false, "x", "x\r\n", true, false},
        {"8-bit, Cyrillic removed", false, false, "x", "x\r\n", true, false},
        {"UTF-8", false, true, "\xd0\x96", "\xd0\x96\r\n", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptForm form;
        form.ascii = c.ascii;
        form.utf8 = c.utf8;
        const ScriptForm now = writeScript(path, c.text, form);
        EXPECT_EQ(contents(path), c.saved);
        EXPECT_EQ(now.utf8, c.nowUtf8);
        // ascii is checked only when the result is not UTF-8.
        if (!now.utf8) {
            EXPECT_EQ(now.ascii, c.nowAscii);
        }
    }
}

} // namespace
