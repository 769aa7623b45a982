// Scripts in the code page of the user's language: shown and typed as its
// characters, stored as its bytes, and never saved with a character lost.
#include "support/editorfixture.h"
#include "support/testfiles.h"
#include "ui_Main.h"

#include "platform/core/codepage.h"

#include <QLabel>
#include <QTest>

namespace {

struct Language {
    int codePage;
    QString typed;        // letters of the language
    QByteArray stored;    // the same letters in its code page
};

const Language languages[] = {
    {1251, QStringLiteral("Привет, Ёж!"), "\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6!"},
    {1250, QStringLiteral("Łódź ščř"), "\xa3\xf3\x64\x9f \x9a\xe8\xf8"},
    {1252, QStringLiteral("Café € „ß“"), "Caf\xe9 \x80 \x84\xdf\x93"},
    {1254, QStringLiteral("Işık ğüş"), "I\xfe\xfdk \xf0\xfc\xfe"},
};

class CodePageScriptTest : public EditorFixture {
protected:
    void open(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        ui()->miOpen->trigger();
        ASSERT_EQ(CurrentFile, path);
    }

    // Types each character as a key press with its text, as a keyboard layout of the language sends it.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, ui()->moCode, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    // Opens `bytes` and saves them untouched; the bytes written.
    QByteArray roundTrip(const QByteArray &bytes)
    {
        const QString path = writeFile(QStringLiteral("script.pwn"), bytes);
        open(path);
        ui()->miSave->trigger();
        return contents(path);
    }
};

TEST_F(CodePageScriptTest, EveryByteComesBackInEveryCodePageAndLineBreakStyle)
{
    start();
    const QByteArray lines = everyByteInLines();
    for (const Language &language : languages) {
        platform::setSystemCodePage(language.codePage);
        const platform::CodePage &page = platform::CodePage::forNumber(language.codePage);
        for (const char *lineBreak : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(testing::Message() << language.codePage << " " << QByteArray(lineBreak).toHex().constData());
            QByteArray file = lines;
            file.replace("\n", lineBreak);
            EXPECT_EQ(roundTrip(file), file);
            EXPECT_FALSE(ui()->moCode->isUtf8Script());
            ASSERT_EQ(ui()->moCode->documentBytes().count('\n'), 7);
            EXPECT_EQ(ui()->moCode->lineText(7), page.decode(lines.split('\n')[7]));
        }
    }
}

// A large script reaches the control in pieces: a CR LF split between two still counts once.
TEST_F(CodePageScriptTest, LineBreaksAcrossThePiecesOfALargeScript)
{
    start();
    platform::setSystemCodePage(1251);
    for (const QByteArray &last : {QByteArray("b"), QByteArray("\xfd"), QByteArray("\xd1\x8d")}) {
        SCOPED_TRACE(last.toHex().toStdString());
        // The CR of the last "\r\n" of the 16,384 lines is the piece's last byte.
        const QByteArray file = "a" + (QByteArray(62, 'a') + "\r\n").repeated(1 << 14) + last + "\r\n\r\n";
        ASSERT_EQ(file.indexOf("\r\n", (1 << 20) - 2), (1 << 20) - 1);
        EXPECT_TRUE(roundTrip(file) == file);
        ASSERT_EQ(ui()->moCode->documentBytes().count('\n'), (1 << 14) + 1);
        EXPECT_EQ(ui()->moCode->lineText(1 << 14), last == "b" ? QStringLiteral("b") : QStringLiteral("э"));
        EXPECT_TRUE(ui()->moCode->lineText((1 << 14) + 1).isEmpty());
    }
}

// A file read in pieces: a UTF-8 sequence cut between two is still UTF-8,
// and a byte that makes the file code-page text counts wherever it lies.
TEST_F(CodePageScriptTest, EncodingAcrossThePiecesOfALargeScript)
{
    start();
    platform::setSystemCodePage(1251);
    struct Case {
        qsizetype at;       // file offset of `bytes`
        QByteArray bytes;
        QString shown;      // the line that holds them, from `at` on
        bool utf8;
    };
    const qsizetype piece = 1 << 20;   // a boundary between two pieces
    const Case cases[] = {
        {piece - 1, "\xd1\x8d", QStringLiteral("э"), true},
        {piece - 1, "\xe2\x82\xac", QStringLiteral("€"), true},
        {piece - 2, "\xe2\x82\xac", QStringLiteral("€"), true},
        {piece - 2, "\xf0\x9f\x98\x80", QStringLiteral("\U0001F600"), true},
        {piece + 5, "\xfd", QStringLiteral("э"), false},
        {piece - 1, "\xd1" "b", QStringLiteral("Сb"), false},
        {piece - 2, "\xe2\x82" "b", QStringLiteral("в‚b"), false},
        {piece - 3, "\xf0\x9f\x98\x80", QStringLiteral("\U0001F600"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.bytes.toHex().constData());
        // Valid UTF-8 ahead of the bytes, so that only they decide.
        QByteArray file = "\xd0\xb0" + QByteArray(62, 'a') + "\r\n";
        while (file.size() < c.at)
            file += QByteArray(62, 'a') + "\r\n";
        file.truncate(c.at);
        file += c.bytes + "\r\nend\r\n";
        EXPECT_TRUE(roundTrip(file) == file);
        EXPECT_EQ(ui()->moCode->isUtf8Script(), c.utf8);
        const int line = int(file.left(c.at).count('\n'));
        EXPECT_TRUE(ui()->moCode->lineText(line).endsWith(c.shown)) << ui()->moCode->lineText(line).right(8).toStdString();
        EXPECT_EQ(ui()->moCode->lineText(line + 1), QStringLiteral("end"));
    }
}

TEST_F(CodePageScriptTest, ScriptsShowInTheirCodePageOrAsUtf8)
{
    start();
    struct Case {
        int codePage;
        QByteArray file;
        QString line;
        bool utf8;
    };
    const Case cases[] = {
        {1251, "print(\"\xc5\xf1\xf2\xfc!\");\r\n", QStringLiteral("print(\"Есть!\");"), false},
        {1252, "print(\"\xc5\xf1\xf2\xfc!\");\r\n", QStringLiteral("print(\"Åñòü!\");"), false},
        {1251, "print(\"\xd0\x95\xd1\x81\xd1\x82\xd1\x8c!\");\r\n", QStringLiteral("print(\"Есть!\");"), true},
        {1251, "\x98\r\n", QString(QChar(0x98)), false},   // undefined in 1251
        {1252, "\x81\x8d\x8f\x90\x9d\r\n", QStringLiteral("\u0081\u008d\u008f\u0090\u009d"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        platform::setSystemCodePage(c.codePage);
        EXPECT_EQ(roundTrip(c.file), c.file);
        EXPECT_EQ(ui()->moCode->lineText(0), c.line);
        EXPECT_EQ(ui()->moCode->isUtf8Script(), c.utf8);
    }
}

TEST_F(CodePageScriptTest, TypedLettersAreStoredAsTheCodePagesBytes)
{
    TfmMain &w = start();
    for (const Language &language : languages) {
        SCOPED_TRACE(language.codePage);
        platform::setSystemCodePage(language.codePage);
        // An 8-bit script (its last byte is a letter of the code page), a pure-ASCII one and a new text.
        const QByteArray eightBit = "x = 1; // \xe0\r\n";
        const QString path = writeFile(QStringLiteral("typed.pwn"), eightBit);
        open(path);
        type(language.typed);
        ui()->miSave->trigger();
        EXPECT_EQ(contents(path), language.stored + eightBit);

        const QString ascii = writeFile(QStringLiteral("ascii.pwn"), "main()\n");
        open(ascii);
        type(language.typed);
        ui()->miSave->trigger();
        EXPECT_EQ(contents(ascii), language.stored + "main()\n");

        w.miNewClick();
        type(language.typed);
        const QString saved = root() + QStringLiteral("/new.pwn");
        QFile::remove(saved);
        dialogs.fileAnswers = {saved};
        ui()->miSave->trigger();
        EXPECT_EQ(contents(saved), language.stored + "\n");   // the style of the script loaded last
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(CodePageScriptTest, AsciiScriptTakesUtf8ForACharacterItsCodePageLacks)
{
    start();
    platform::setSystemCodePage(1251);
    const QString path = writeFile(QStringLiteral("ascii.pwn"), "main()\r\n");
    open(path);
    type(QStringLiteral("Ж中"));
    ui()->miSave->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(contents(path), QByteArray("\xd0\x96\xe4\xb8\xad" "main()\r\n"));
    EXPECT_FALSE(Modified);
    // The script is UTF-8 from now on, as it would be when opened again.
    EXPECT_TRUE(ui()->moCode->isUtf8Script());
    type(QStringLiteral("Ы"));
    ui()->miSave->trigger();
    EXPECT_EQ(contents(path), QByteArray("\xd0\x96\xe4\xb8\xad\xd0\xab" "main()\r\n"));
}

TEST_F(CodePageScriptTest, CharacterAnEightBitScriptCannotStoreIsRefused)
{
    TfmMain &w = start();
    platform::setSystemCodePage(1251);
    const QByteArray old = "// \xcf\xf0\xe8\xe2\xe5\xf2\r\nmain()\r\n";
    const QString path = writeFile(QStringLiteral("script.pwn"), old);
    open(path);
    ui()->moCode->setCaretXY(7, 2);
    type(QStringLiteral(" 中"));
    ASSERT_TRUE(Modified);
    SetStatus(QStringLiteral("before"));

    const QString elsewhere = root() + QStringLiteral("/elsewhere.pwn");
    const std::pair<const char *, QAction *> commands[] = {
        {"Save", ui()->miSave}, {"Save As", ui()->miSaveAs}, {"Compile", ui()->miCompile}};
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        dialogs.fileAnswers = {elsewhere};
        command->setEnabled(true);
        command->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString message = dialogs.messages[0].text;
        EXPECT_TRUE(message.contains(QStringLiteral("\"中\" (U+4E2D)"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Line 2 "))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("1251"))) << message.toStdString();
        EXPECT_EQ(contents(path), old);
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
        EXPECT_TRUE(Modified);
        EXPECT_TRUE(ui()->tbSave->isEnabled());
        EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("before"));
        EXPECT_TRUE(dialogs.modals.empty());   // no compiler output window
        EXPECT_EQ(ui()->moCode->lineText(1), QStringLiteral("main() 中"));
    }
}

// The refused character is named right wherever it stands: after a line longer
// than the encoder's piece, or outside the Basic Multilingual Plane.
TEST_F(CodePageScriptTest, RefusalNamesTheCharacterAndItsLineAnywhere)
{
    start();
    platform::setSystemCodePage(1251);
    const QByteArray longLine(100000, '\xe0');   // "а" a hundred thousand times
    const struct {
        const char *name;
        QByteArray file;
        int line;
        QString typed;
        QString named;
    } cases[] = {
        {"after a long line", longLine + "\r\nx\r\n", 2, QStringLiteral("中"), QStringLiteral("\"中\" (U+4E2D)")},
        {"inside a long line", "\xe0\r\n" + longLine + "\r\n", 2, QStringLiteral("中"), QStringLiteral("\"中\" (U+4E2D)")},
        {"beyond the plane", "\xe0\r\n", 1, QStringLiteral("😀"), QStringLiteral("\"😀\" (U+1F600)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QStringLiteral("long.pwn"), c.file);
        dialogs.messageAnswers = {platform::mrNo};
        open(path);
        ui()->moCode->setCaretXY(int(ui()->moCode->lineText(c.line - 1).size()) + 1, c.line);
        ui()->moCode->insert(c.typed);   // as a paste: one key event cannot carry a surrogate pair
        ASSERT_TRUE(Modified);
        dialogs.messages.clear();
        ui()->miSave->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString message = dialogs.messages[0].text;
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Line %1 ").arg(c.line))) << message.toStdString();
        EXPECT_EQ(contents(path), c.file);
    }
}

} // namespace
