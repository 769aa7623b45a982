// The sections of data.ttl: the rules of one read, and the thirteen buttons that
// show them, with the failures of a missing or vanishing file.

#include "toolfixture.h"

#include "tool/logic/sections.h"

#include <QLocale>
#include <QScrollBar>

#include <sys/stat.h>

namespace {

struct SectionCase {
    const char *name;
    QByteArray file;
    QByteArray marker;
    SectionRead result;
    QByteArrayList body;
};

// `file` written as data.ttl in `dir`, and the section of `marker` read from its top.
SectionRead readFrom(const QTemporaryDir &dir, const QByteArray &file, const QByteArray &marker, QByteArrayList &body,
                     qsizetype *omitted = nullptr, SectionLimit limit = {})
{
    const QString path = dir.filePath(QStringLiteral("data.ttl"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(file);
    f.close();
    platform::TextFile text;
    EXPECT_TRUE(text.open(path));
    return readSection(text, marker, body, omitted, limit);
}

} // namespace

TEST(DataFileSections, ReadOneSectionByItsMarker)
{
    using R = SectionRead;
    const SectionCase cases[] = {
        {"end line right after the start", "==CMDS==\n==========\n", "==CMDS==", R::Complete, {}},
        {"empty lines kept", "==CMDS==\n\na\n\n\n==========\n", "==CMDS==", R::Complete, {"", "a", "", ""}},
        {"marker with a trailing blank starts nothing",
         "==CMDS== \nno\n==========\n==CMDS==\nyes\n==========\n", "==CMDS==", R::Complete, {"yes"}},
        {"marker in other case starts nothing", "==cmds==\nno\n==========\n==CMDS==\nyes\n==========\n",
         "==CMDS==", R::Complete, {"yes"}},
        {"only ten equals signs end", "==CMDS==\n=========\n===========\n========== \n==========\n", "==CMDS==",
         R::Complete, {"=========", "===========", "========== "}},
        {"a marker inside a body is text", "==CASES==\n==CMDS==\nx\n==========\n==CMDS==\ny\n==========\n",
         "==CASES==", R::Complete, {"==CMDS==", "x"}},
        {"the first start line wins, also inside another body",
         "==CASES==\n==CMDS==\nx\n==========\n==CMDS==\ny\n==========\n", "==CMDS==", R::Complete, {"x"}},
        {"first of two sections", "==TDM==\none\n==========\n==TDM==\ntwo\n==========\n", "==TDM==", R::Complete,
         {"one"}},
        {"any order", "==WEATHER==\nw\n==========\n==SERVER==\ns\n==========\n", "==SERVER==", R::Complete, {"s"}},
        {"CR LF and lone CR", "==MENU==\r\na\rb\r\n==========\r\n", "==MENU==", R::Complete, {"ab"}},
        {"Ctrl+Z ends the file before the end line", QByteArray("==MENU==\na\n\x1a==========\n"), "==MENU==",
         R::EndOfFile, {"a"}},
        {"no such marker", "==MENU==\na\n==========\n", "==ICONS==", R::EndOfFile, {}},
        {"no end line", "==ICONS==\na\nb", "==ICONS==", R::EndOfFile, {"a", "b"}},
        {"end line without a final break", "==ICONS==\na\n==========", "==ICONS==", R::Complete, {"a"}},
        {"empty file", "", "==ICONS==", R::EndOfFile, {}},
    };
    QTemporaryDir dir;
    for (const SectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArrayList body;
        EXPECT_EQ(readFrom(dir, c.file, c.marker, body), c.result);
        EXPECT_EQ(body, c.body);
    }
}

TEST(DataFileSections, KeepsWhatTheMemoShowsAndCountsTheRest)
{
    struct LimitCase {
        const char *name;
        QByteArray file;
        SectionLimit limit;
        QByteArrayList body;
        qsizetype omitted;
    };
    const QByteArray huge(200000, 'x');
    const LimitCase cases[] = {
        {"within the limits", "==TDM==\nabc\nde\n==========\n", {100, 10}, {"abc", "de"}, 0},
        {"a long line loses its end", "==TDM==\nabcdefgh\nxy\n==========\n", {100, 4}, {"abcd", "xy"}, 4},
        {"the CRs of a cut end are not counted", "==TDM==\nab\rcd\r\n==========\n", {100, 2}, {"ab"}, 2},
        // 3 + LF + 3 = 7 bytes kept; "ghi" and its line break, then "jk" and its, are left out.
        {"the body stops at its size", "==TDM==\nabc\ndef\nghi\njk\n==========\n", {7, 10}, {"abc", "def"}, 7},
        {"the last kept line is cut to fit", "==TDM==\nabc\ndefgh\n==========\n", {6, 10}, {"abc", "de"}, 3},
        {"the body stops at its number of lines", "==TDM==\na\n\n\nb\n==========\n", {100, 10, 2}, {"a", ""}, 3},
        {"an end line after the limit still ends", "==TDM==\nabc\n" + huge + "\n==========\n==TDM==\n", {3, 3},
         {"abc"}, huge.size() + 1},
        {"a huge line before the marker is read past", huge + "\n==TDM==\na\n==========\n", {100, 10}, {"a"}, 0},
        {"a huge line of equals signs is body text", "==TDM==\n" + QByteArray(50, '=') + "\n==========\n",
         {100, 10}, {"=========="}, 40},
    };
    QTemporaryDir dir;
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArrayList body;
        qsizetype omitted = -1;
        EXPECT_EQ(readFrom(dir, c.file, "==TDM==", body, &omitted, c.limit), SectionRead::Complete);
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(omitted, c.omitted);
    }
}

TEST(DataFileSections, AReadOnAClosedFileFails)
{
    platform::TextFile file;
    QByteArrayList body;
    EXPECT_EQ(readSection(file, "==SERVER==", body), SectionRead::Failed);
    EXPECT_FALSE(file.errorString().isEmpty());
}

namespace {

const struct {
    const char *button;
    const char *marker;
} Buttons[] = {
    {"Button8", "==SERVER=="},    {"Button9", "==PUBLICS=="},      {"Button10", "==CASES=="},
    {"Button11", "==CMDS=="},     {"Button12", "==TDM=="},         {"Button13", "==MENU=="},
    {"Button15", "==VAR_COMMANDS=="}, {"Button1", "==WEAPONS=="},  {"Button2", "==TRANSPORT=="},
    {"Button3", "==EXPLOSIONS=="}, {"Button4", "==SOUNDS=="},      {"Button17", "==ICONS=="},
    {"Button18", "==WEATHER=="},
};

QByteArray cp1251(const QString &text)
{
    // Only the letters the fixtures use: А..я map to 0xC0..0xFF.
    QByteArray out;
    for (QChar c : text)
        out += c.unicode() >= 0x410 && c.unicode() <= 0x44F ? char(c.unicode() - 0x410 + 0xC0) : char(c.unicode());
    return out;
}

} // namespace

TEST_F(ToolWindow, EachButtonShowsItsOwnSectionDecoded)
{
    QByteArray data = "lines before the sections are never shown\r\n";
    // Stored bottom-up, so that the order of the file is not the order of the buttons.
    for (int i = int(std::size(Buttons)) - 1; i >= 0; --i)
        data += QByteArray(Buttons[i].marker) + "\r\n" + cp1251(QStringLiteral("Раздел ")) + Buttons[i].marker
                + "\r\n\r\nend of " + Buttons[i].button + "\r\n==========\r\n";
    writeData(data);
    open();
    for (const auto &b : Buttons) {
        SCOPED_TRACE(b.button);
        // Twice: every press reads the file again from its top.
        for (int press = 0; press < 2; ++press) {
            click(b.button);
            EXPECT_EQ(memoText(), QStringLiteral("Раздел %1\n\nend of %2").arg(QLatin1String(b.marker),
                                                                           QLatin1String(b.button)));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolWindow, ALongSectionShowsItsEnd)
{
    QByteArray data = "==WEAPONS==\n";
    for (int i = 0; i < 500; ++i)
        data += "weapon " + QByteArray::number(i) + "\n";
    writeData(data + "==========\n");
    open();
    click("Button1");
    auto *memo = find<QPlainTextEdit>("Tutorial");
    EXPECT_EQ(memo->blockCount(), 500);
    EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
}

TEST_F(ToolWindow, AHugeOneLineSectionShowsItsStartAndHowMuchWasLeftOut)
{
    const qsizetype size = 8 << 20;
    writeData("==SOUNDS==\n" + QByteArray(size, '\xe0') + "\n==========\n==SERVER==\nserver\n==========\n");
    open();
    click("Button4");
    const QStringList lines = memoText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(platform::MemoMaxLineBytes, QChar(0x0430)));   // "а" in Windows-1251
    // The memo gives its no-break spaces back as plain ones.
    const QString count = QLocale(QLocale::Russian).toString(qlonglong(size - platform::MemoMaxLineBytes));
    EXPECT_TRUE(lines[1].contains(QString(count).replace(QChar(0xA0), QLatin1Char(' ')))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("не показано"))) << lines[1].toStdString();
    // The file stays usable: the next section is read from the top as always.
    click("Button8");
    EXPECT_EQ(memoText(), QStringLiteral("server"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolWindow, ADataFileThatIsNoRegularFileIsRefusedAtStart)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &target : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(dataPath());
        ASSERT_TRUE(QFile::link(target, dataPath()));
        dialogs.messages.clear();
        open();   // neither blocks on the pipe nor reads the device
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("not a regular file"))) << errors()[0].toStdString();
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("data.ttl"))) << errors()[0].toStdString();
        form.reset();
    }
}

TEST_F(ToolWindow, AFileEndingEarlyShowsWhatWasCopiedAndStartsAgainAtTheTop)
{
    writeData("==SERVER==\nserver\n==========\n==WEATHER==\nsunny\nrain");
    open();
    click("Button18");
    EXPECT_EQ(memoText(), QStringLiteral("sunny\nrain"));
    click("Button4");   // no ==SOUNDS== at all
    EXPECT_TRUE(memoText().isEmpty());
    click("Button8");
    EXPECT_EQ(memoText(), QStringLiteral("server"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolWindow, WithoutDataFileEveryPressFailsAndSoDoesTheClose)
{
    open();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("data.ttl")));
    EXPECT_TRUE(shown("Tutorial"));
    EXPECT_TRUE(shown("GroupBox1"));
    EXPECT_FALSE(shown("Colors"));

    // The view buttons work without the file.
    click("Button6");
    EXPECT_TRUE(shown("Colors"));

    // A file that appears later is not opened again: the read fails at once.
    writeData("==SERVER==\nbody\n==========\n");
    click("Button8");
    EXPECT_TRUE(shown("Tutorial"));
    EXPECT_FALSE(shown("Colors"));
    EXPECT_TRUE(memoText().isEmpty());
    EXPECT_EQ(errors().size(), 2);

    form.reset();
    ASSERT_EQ(errors().size(), 3);
    EXPECT_TRUE(errors()[2].contains(QStringLiteral("close")));
}

TEST_F(ToolWindow, AnUnreadableDataFileFailsAtStart)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data.ttl")));
    open();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("data.ttl")));
}

TEST_F(ToolWindow, AFailedReopenShowsTheSectionThenFailsEveryLaterPress)
{
    writeData("==SERVER==\nbody\n==========\n");
    open();
    ASSERT_TRUE(QFile::remove(dataPath()));
    click("Button8");
    EXPECT_EQ(memoText(), QStringLiteral("body"));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("open")));

    writeData("==SERVER==\nbody\n==========\n");
    click("Button8");
    EXPECT_TRUE(memoText().isEmpty());
    EXPECT_EQ(errors().size(), 2);
}
