// The thirteen buttons that show the sections of data.ttl, with the failures of a
// missing or vanishing file.

#include "toolfixture.h"

#include "tool/logic/sections.h"

#include <QLocale>
#include <QScrollBar>

#include <sys/stat.h>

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
