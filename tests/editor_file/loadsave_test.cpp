// Scripts load and save byte for byte; only line breaks follow the rules, and a
// save that fails never costs the old file.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include "platform/core/codepage.h"

#include <QLabel>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LoadSaveTest : public EditorFixture {
protected:
    // The path is queued as the next file-dialog answer and Open is triggered through its menu
    // item.
    void open(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        ui()->miOpen->trigger();
    }

    // Opens `bytes` from a file and saves it again; the bytes written.
    QByteArray roundTrip(const QByteArray &bytes, const QString &name = QStringLiteral("script.pwn"))
    {
        const QString path = writeFile(name, bytes);
        open(path);
        EXPECT_EQ(CurrentFile, path);
        ui()->miSave->trigger();
        // The result is what lies on disk after the save, not what the editor holds.
        return contents(path);
    }
};

TEST_F(LoadSaveTest, LineBreaks)
{
    start();
    // file is what is on disk, document is the editor's bytes with lines joined by LF, and saved
    // is what the save writes.
    struct Case { QByteArray file; QByteArray document; QByteArray saved; };
    // The cases show these rules. A file using one break style keeps it. A file mixing styles
    // saves as CR LF; "a\rb\n" uses both and so comes back as "a\r\nb\r\n". A missing final break
    // is added in the file's own style, and a file with no break at all gets CR LF.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb", "a\r\nb\r\n"},
        {"a\nb\n", "a\nb", "a\nb\n"},
        {"a\rb\r", "a\nb", "a\rb\r"},
        {"a\r\nb\n", "a\nb", "a\r\nb\r\n"},          // both kinds: CR LF
        {"a\rb\n", "a\nb", "a\r\nb\r\n"},
        {"a\nb", "a\nb", "a\nb\n"},                  // a final break is added
        {"a", "a", "a\r\n"},                         // no break at all: CR LF
        {"", "", ""},                                // no lines
        {"\n", "", "\n"},                            // one empty line
        {"\r\n", "", "\r\n"},
        {"\r", "", "\r"},
        {"\n\n", "\n", "\n\n"},
        {"\r\r\n", "\n", "\r\n\r\n"},
        {"a\n\n", "a\n", "a\n\n"},
        {"\r\n\r\nx", "\n\nx", "\r\n\r\nx\r\n"},
        {"a\r\r\nb\n\rc", "a\n\nb\n\nc", "a\r\n\r\nb\r\n\r\nc\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Every case writes the same script.pwn, so each load starts from that case's bytes alone.
        EXPECT_EQ(roundTrip(c.file), c.saved);
        // The document drops the last line break: "\n\n" holds one LF, not two.
        EXPECT_EQ(ui()->moCode->documentBytes(), c.document);
    }
}

TEST_F(LoadSaveTest, LastStyleLoadedGoesOnAfterNewAndClose)
{
    TfmMain &w = start();
    // Loading a CR-only file makes CR the style. After Close and New, the new text still saves
    // with CR, as checked at the end.
    roundTrip("cr\rline\r");
    dialogs.messageAnswers = {platform::mrNo};
    w.miCloseClick();
    w.miNewClick();
    QTest::keyClicks(ui()->moCode, QStringLiteral("a"));
    QTest::keyClick(ui()->moCode, Qt::Key_Return);
    QTest::keyClicks(ui()->moCode, QStringLiteral("b"));
    const QString path = root() + QStringLiteral("/new.pwn");
    dialogs.fileAnswers = {path};
    ui()->miSave->trigger();
    EXPECT_EQ(contents(path), QByteArray("a\rb\r"));
}

TEST_F(LoadSaveTest, EveryByteComesBackAsItWasRead)
{
    start();
    // Code page 1252 is the fallback for bytes that are not valid UTF-8.
    platform::setSystemCodePage(1252);
    QByteArray all;
    // All 256 byte values except CR and LF, with CR LF after every 16th value. That gives 16
    // breaks; the document holds 15 LFs because the final break is not kept in it.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all += char(b);
        if (b % 16 == 15)
            all += "\r\n";
    }
    // The file name mixes non-ASCII letters, quotes and a leading hyphen, so the path must reach
    // the disk unchanged.
    EXPECT_EQ(roundTrip(all, QStringLiteral("-ü 名 'q' \"x\".pwn")), all);
    EXPECT_EQ(ui()->moCode->documentBytes().count('\n'), 15);

    QByteArray lf = all;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(roundTrip(lf), lf);
    // The length 5 is given because the literal holds NUL bytes; all of them must survive the
    // round trip.
    EXPECT_EQ(roundTrip(QByteArray("\0\0x\0\n", 5)), QByteArray("\0\0x\0\n", 5));

    // Valid UTF-8 shows as UTF-8, anything else in the code page; both save as read.
    struct Shown { QByteArray file; QString line; };
    const Shown shown[] = {
        {"caf\xc3\xa9 \xe2\x82\xac\r\n", QStringLiteral("café €")},
        {"\xef\xbb\xbf" "bom\r\n", QStringLiteral("\ufeffbom")},
        {"caf\xe9 \x80\r\n", QStringLiteral("café €")},
        {"\xed\xa0\x80\r\n", QStringLiteral("í\u00a0€")},     // an encoded surrogate is no UTF-8
    };
    for (const Shown &s : shown) {
        EXPECT_EQ(roundTrip(s.file), s.file);
        EXPECT_EQ(ui()->moCode->lineText(0), s.line);
    }

    // Typing adds the character in the file's own encoding.
    const QString latin = writeFile(QStringLiteral("latin.pwn"), "\xe9\r\n");
    open(latin);
    // The caret is at the start, so ü lands before é: one byte in the code-page file, two bytes in
    // the UTF-8 file.
    QTest::sendKeyEvent(QTest::Click, ui()->moCode, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
    ui()->miSave->trigger();
    EXPECT_EQ(contents(latin), QByteArray("\xfc\xe9\r\n"));
    const QString utf8 = writeFile(QStringLiteral("utf8.pwn"), "\xc3\xa9\r\n");
    open(utf8);
    QTest::sendKeyEvent(QTest::Click, ui()->moCode, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
    ui()->miSave->trigger();
    EXPECT_EQ(contents(utf8), QByteArray("\xc3\xbc\xc3\xa9\r\n"));
}

// A disk that fills up part-way: the save fails and the old file stays as it was.
TEST_F(LoadSaveTest, SaveThatFailsPartWayKeepsTheOldFile)
{
    TfmMain &w = start();
    const QByteArray old = "old content\r\n";
    const QString path = writeFile(QStringLiteral("keep/script.pwn"), old);
    open(path);
    // 1 MiB of x is far beyond the 64 KiB limit below, so the write fails part-way.
    ui()->moCode->append(QString(1 << 20, QLatin1Char('x')));   // an edit: marks the text modified
    ASSERT_TRUE(Modified);
    SetStatus(QStringLiteral("before"));
    // Cleared so that only the messages from the saves below are counted.
    dialogs.messages.clear();

    // Writes past 64 KiB fail as on a full disk (EFBIG instead of ENOSPC).
    const auto onAFullDisk = [](QAction *command) {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the
        // process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        command->trigger();
        // The old limit and signal handling are restored right after the command, so later saves
        // and file writes in the test have room again.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
    };
    onAFullDisk(ui()->miSave);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString message = dialogs.messages[0].text;
    // The message names the path first and then the reason; for EFBIG the reason contains "too
    // large".
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("too large"))) << message.toStdString();
    EXPECT_EQ(contents(path), old);
    // Hidden files are listed too: the folder must hold nothing but the original script, so no
    // partly written file is left behind.
    EXPECT_EQ(QDir(root() + QStringLiteral("/keep")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("script.pwn")});
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(ui()->tbSave->isEnabled());
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("before"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("script.pwn - Quillo"));

    // A Close whose save fails ends there too, keeping the text.
    dialogs.messageAnswers = {platform::mrYes};
    onAFullDisk(ui()->miClose);
    // One message comes from the first save and two more from the Close, whose own save failed.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(CurrentFile, path);
    // "old content\r\n" loads as 11 bytes with the final break dropped, and the appended text
    // joins that line. 1048576 + 13 - 2 bytes therefore means the Close left the text whole.
    EXPECT_EQ(ui()->moCode->documentBytes().size(), (1 << 20) + old.size() - 2);
    EXPECT_EQ(contents(path), old);

    // With room again the same save goes through.
    ui()->miSave->trigger();
    // The save adds the CR LF back: 1048576 + 11 + 2 bytes.
    EXPECT_EQ(contents(path).size(), (1 << 20) + old.size());
    EXPECT_FALSE(Modified);
}

TEST_F(LoadSaveTest, SaveAsWhereNothingCanBeCreated)
{
    TfmMain &w = start();
    w.miNewClick();
    QTest::keyClicks(ui()->moCode, QStringLiteral("text"));
    const QString notAFolder = writeFile(QStringLiteral("plain"), "plain\n");
    const QString folder = root() + QStringLiteral("/folder.pwn");
    QDir().mkpath(folder + QStringLiteral("/inside"));
    // overwrite is the answer queued for the overwrite question; 0 queues none.
    struct Case { QString path; int overwrite; };
    const Case cases[] = {
        {notAFolder + QStringLiteral("/x.pwn"), 0},   // a file where a folder should be
        {folder, platform::mrYes},                     // a folder in the way
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs.messages.clear();
        dialogs.fileAnswers = {c.path};
        dialogs.messageAnswers.clear();
        // Yes is queued only for the folder case, whose path already exists.
        if (c.overwrite)
            dialogs.messageAnswers.push_back(c.overwrite);
        SetStatus(QStringLiteral("before"));
        ui()->miSaveAs->trigger();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("Cannot create file \"") + c.path))
            << dialogs.messages.back().text.toStdString();
        EXPECT_TRUE(Modified);
        EXPECT_TRUE(ui()->tbSave->isEnabled());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled - Quillo"));
        EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("before"));
    }
    // Neither failed Save As touched what stood in the way: the plain file and the folder's
    // contents remain.
    EXPECT_EQ(contents(notAFolder), QByteArray("plain\n"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
}

TEST_F(LoadSaveTest, SaveKeepsPermissionsOwnerAndLinks)
{
    start();
    const QString target = writeFile(QStringLiteral("real/target.pwn"), "old\n");
    const QByteArray t = QFile::encodeName(target);
    // A mode of 0640, and as root an owner of 1234:4321, are set so that a save which replaced the
    // file instead of writing into it would be seen to lose them.
    ASSERT_EQ(::chmod(t.constData(), 0640), 0);
    // chown needs root, so the owner part of the check runs only when the test runs as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(t.constData(), 1234, 4321), 0);
    }
    // this-> is needed because the local bool root hides the fixture's root().
    const QString via = this->root() + QStringLiteral("/link.pwn");
    ASSERT_TRUE(QFile::link(target, via));

    open(via);
    // The text is typed at the caret at the start, giving "new old\n" in the target.
    QTest::keyClicks(ui()->moCode, QStringLiteral("new "));
    ui()->miSave->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    // The save goes through the link into the target, and the link stays a link.
    EXPECT_TRUE(QFileInfo(via).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("new old\n"));
    struct stat st{};
    ASSERT_EQ(::stat(t.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 4321u);
    }
}

} // namespace
