/*
 * Tests TIniFile, the reader and writer of INI settings files. Each test writes raw bytes with
 * put, opens a TIniFile on the path, and either reads back through readString, readInteger and
 * readBool with a default, or writes and compares the file's exact bytes with get. Every test gets
 * its own temporary folder, so settings.ini starts absent. Writes reach the file without
 * updateFile being called, as the creation test shows. A refused write raises platform::Error
 * whose message is "Unable to write to <path>: <reason>". The encoding test changes the
 * process-wide code page and sets it back from the environment at its end.
 */
#include "platform/core/codepage.h"
#include "support/testfiles.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using platform::TIniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Every file the tests touch lies in the per-test folder; settings.ini is the name used unless
    // a test needs a second file.
    QString path(const QString &name = QStringLiteral("settings.ini")) const { return m_dir.filePath(name); }

    // The QFile closes when it leaves scope, so the bytes are on disk before a TIniFile opens the
    // path. A failed open only ends this helper, not the test.
    void put(const QByteArray &bytes, const QString &name = QStringLiteral("settings.ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray get(const QString &name = QStringLiteral("settings.ini")) const
    {
        return readBytes(path(name));
    }

    // Hidden entries are listed too, so a leftover temporary file is caught even if its name
    // starts with a dot.
    QStringList folderEntries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

// Short names for the section and key that most cases use.
const QString S = QStringLiteral("Sec");
const QString K = QStringLiteral("Key");

TEST_F(IniFileTest, ReadsValuesByTheProfileRules)
{
    struct Case {
        const char *file;
        const char *section;
        const char *key;
        const char *asString; // "<def>" when the default applies
        int asInteger;        // with default -7
        bool asFlag;          // with default true
    };
    // Section and key names match regardless of case, and blanks around names and values are
    // trimmed. One pair of matching quotes, double or single, is taken off, but a lone or
    // mismatched quote stays, and "\"\"12\"\"" loses only its outer pair. Integers take a sign or
    // a 0x/0X prefix. 0xFFFFFFFF reads as -1, while 0x100000000 and 2147483648 do not fit and give
    // -7. A value that is not an integer makes readBool give its default as well.
    const Case cases[] = {
        {"[Sec]\nKey=abc\n", "Sec", "Key", "abc", -7, true},
        {"[sEC]\nkEY=abc\n", "SEC", "key", "abc", -7, true},
        {"  [ Sec ]  \n  Key  =  a b \t\n", "Sec", "Key", "a b", -7, true},
        {"[Sec]\nKey=\"  quoted  \"\n", "Sec", "Key", "  quoted  ", -7, true},
        {"[Sec]\nKey='x'\n", "Sec", "Key", "x", -7, true},
        {"[Sec]\nKey=\"x'\n", "Sec", "Key", "\"x'", -7, true},
        {"[Sec]\nKey=\"\n", "Sec", "Key", "\"", -7, true},
        {"[Sec]\nKey=\"\"12\"\"\n", "Sec", "Key", "\"12\"", -7, true},
        {"[Sec]\nKey=a=b\n", "Sec", "Key", "a=b", -7, true},
        {"[Sec]\nKey=\n", "Sec", "Key", "", -7, true},
        {"[Sec]\nKey=   \n", "Sec", "Key", "", -7, true},
        {"[Sec]\r\nKey=12\r\n", "Sec", "Key", "12", 12, true},
        {"[Sec]\rKey=12\rOther=1\r", "Sec", "Key", "12", 12, true},
        {"[Sec]\nKey=-20\n", "Sec", "Key", "-20", -20, true},
        {"[Sec]\nKey=+5\n", "Sec", "Key", "+5", 5, true},
        {"[Sec]\nKey='0'\n", "Sec", "Key", "0", 0, false},
        {"[Sec]\nKey=2\n", "Sec", "Key", "2", 2, true},
        {"[Sec]\nKey=0x1F\n", "Sec", "Key", "0x1F", 31, true},
        {"[Sec]\nKey=0Xff\n", "Sec", "Key", "0Xff", 255, true},
        {"[Sec]\nKey=0xFFFFFFFF\n", "Sec", "Key", "0xFFFFFFFF", -1, true},
        {"[Sec]\nKey=0x100000000\n", "Sec", "Key", "0x100000000", -7, true},
        {"[Sec]\nKey=0x\n", "Sec", "Key", "0x", -7, true},
        {"[Sec]\nKey=0x0x1\n", "Sec", "Key", "0x0x1", -7, true},
        {"[Sec]\nKey=0x-1\n", "Sec", "Key", "0x-1", -7, true},
        {"[Sec]\nKey=12.5\n", "Sec", "Key", "12.5", -7, true},
        {"[Sec]\nKey=yes\n", "Sec", "Key", "yes", -7, true},
        {"[Sec]\nKey=1 2\n", "Sec", "Key", "1 2", -7, true},
        {"[Sec]\nKey=-\n", "Sec", "Key", "-", -7, true},
        {"[Sec]\nKey=2147483648\n", "Sec", "Key", "2147483648", -7, true},
        {"[Sec]\nKey=-2147483648\n", "Sec", "Key", "-2147483648", INT_MIN, true},
        // missing file parts and junk
        {"", "Sec", "Key", "<def>", -7, true},
        {"[Other]\nKey=1\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec]\nKeyX=1\n", "Sec", "Key", "<def>", -7, true},
        {"Key=1\n[Sec]\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec]\n[Next]\nKey=1\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec]\nKey\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec]\n;Key=1\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec\nKey=1\n", "Sec", "Key", "<def>", -7, true},
        // the first of duplicates wins
        {"[Sec]\nKey=1\nKey=2\n", "Sec", "Key", "1", 1, true},
        {"[Sec]\nA=1\n[Sec]\nKey=2\n", "Sec", "Key", "<def>", -7, true},
        {"[Sec]\nKey=1\n[sec]\nKey=2\n", "Sec", "Key", "1", 1, true},
        // a leading byte-order mark hides no section
        {"\xEF\xBB\xBF[Sec]\nKey=b\n", "Sec", "Key", "b", -7, true},
        // UTF-8 where valid, Latin-1 otherwise
        {"[Sec]\nKey=caf\xC3\xA9\n", "Sec", "Key", "caf\xC3\xA9", -7, true},
        {"[Sec]\nKey=caf\xE9\n", "Sec", "Key", "caf\xC3\xA9", -7, true},
    };
    // The same file is overwritten each round, and a fresh TIniFile is opened on it, so nothing
    // read in one case carries into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        put(c.file);
        const TIniFile ini(path());
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ini.readString(section, key, QStringLiteral("<def>")), QString::fromUtf8(c.asString));
        EXPECT_EQ(ini.readInteger(section, key, -7), c.asInteger);
        EXPECT_EQ(ini.readBool(section, key, true), c.asFlag);
    }
}

// With the default false, "yes" reads false and "yes" with the default true reads true, so a
// non-integer gives back whatever default is passed, and an empty value does the same.
TEST_F(IniFileTest, FlagsThatDoNotReadAsIntegersGiveTheirDefault)
{
    put("[Display]\nShowFuncList=yes\nWindowMax=\n");
    const TIniFile ini(path());
    EXPECT_TRUE(ini.readBool(QStringLiteral("Display"), QStringLiteral("ShowFuncList"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Display"), QStringLiteral("ShowFuncList"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Display"), QStringLiteral("WindowMax"), false));
}

// Reading a path that does not exist gives every default and leaves the folder empty: no file is
// created by a read.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading)
{
    const TIniFile ini(path());
    EXPECT_EQ(ini.readString(S, K, QStringLiteral("Courier New")), QStringLiteral("Courier New"));
    EXPECT_EQ(ini.readInteger(S, K, 10), 10);
    EXPECT_FALSE(ini.readBool(S, K, false));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(IniFileTest, WritesChangeOnlyTheirKeyAndKeepEveryOtherByte)
{
    // The input mixes CR LF, LF and lone CR breaks. It holds a comment, a junk line, two sections
    // whose names differ only in case, and a last line with no break, so the test can show that
    // untouched bytes survive.
    const QByteArray before = "; kept comment\r\n"
                              "\r\n"
                              "[General]\r\n"
                              "FileAssoc=1\r\n"
                              "[display]\n"
                              "  font_name = Arial \n"
                              "Unknown=keep me\r\n"
                              "junk line without equals\n"
                              "\n"
                              "[Display]\n"
                              "Font_Size=99\n"
                              "[RunOpts]\r"
                              "Params=-x\r"
                              "\r"
                              "[Last]\n"
                              "Tail=no final break";
    put(before);
    TIniFile ini(path());
    // "Display" matches the first section, "[display]", so font_name is changed where it stands.
    // Its leading blanks, its spelling and the blank before '=' are kept, and only the text after
    // '=' is replaced.
    ini.writeString(QStringLiteral("Display"), QStringLiteral("Font_Name"), QStringLiteral("Courier New"));
    // Font_Size exists only in the second [Display], which is never searched. It is added to the
    // first section after its last key line ("Unknown=keep me"), ahead of the junk line and the
    // blank line.
    ini.writeInteger(QStringLiteral("DISPLAY"), QStringLiteral("Font_Size"), -12);
    ini.writeBool(QStringLiteral("General"), QStringLiteral("FileAssoc"), false);
    ini.writeString(QStringLiteral("RunOpts"), QStringLiteral("ExeFile"), QStringLiteral("/srv/run"));
    // The last line had no break. As the expected bytes show, it gains "\r\n" before More is
    // added.
    ini.writeString(QStringLiteral("Last"), QStringLiteral("More"), QStringLiteral("x"));
    // A section that does not exist is appended after a blank line, together with its key.
    ini.writeString(QStringLiteral("New"), QStringLiteral("A"), QStringLiteral("b"));
    // By this point the file must hold every change above in one write, with no temporary file
    // left beside it.
    ini.updateFile();

    const QByteArray after = "; kept comment\r\n"
                             "\r\n"
                             "[General]\r\n"
                             "FileAssoc=0\r\n"
                             "[display]\n"
                             "  font_name =Courier New\n"
                             "Unknown=keep me\r\n"
                             "Font_Size=-12\r\n"
                             "junk line without equals\n"
                             "\n"
                             "[Display]\n"
                             "Font_Size=99\n"
                             "[RunOpts]\r"
                             "Params=-x\r"
                             "ExeFile=/srv/run\r\n"
                             "\r"
                             "[Last]\n"
                             "Tail=no final break\r\n"
                             "More=x\r\n"
                             "\r\n"
                             "[New]\r\n"
                             "A=b\r\n";
    EXPECT_EQ(get(), after);
    // The new value reads back through names whose case differs from both the section and the key
    // as written.
    EXPECT_EQ(ini.readString(QStringLiteral("display"), QStringLiteral("FONT_NAME"), QString()),
              QStringLiteral("Courier New"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("settings.ini")}); // no stray temporary file
}

TEST_F(IniFileTest, WritingCreatesTheFileAndReadsBackTrimmed)
{
    TIniFile ini(path());
    ini.writeBool(QStringLiteral("General"), QStringLiteral("FileAssoc"), true);
    ini.writeString(QStringLiteral("RunOpts"), QStringLiteral("Params"), QStringLiteral("  -d3  "));
    ini.writeString(QStringLiteral("RunOpts"), QStringLiteral("CopyDir"), QStringLiteral("caf\u00e9"));
    // A new file gets LF breaks, a blank line between sections, and UTF-8 text. The value keeps
    // its blanks on disk, but reading trims them.
    EXPECT_EQ(get(), QByteArray("[General]\nFileAssoc=1\n\n[RunOpts]\nParams=  -d3  \nCopyDir=caf\xC3\xA9\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("Params"), QString()), QStringLiteral("-d3"));
    EXPECT_EQ(ini.readString(QStringLiteral("RunOpts"), QStringLiteral("CopyDir"), QString()),
              QStringLiteral("caf\u00e9"));
}

// The reader takes one pair of enclosing quotes off; the writer adds one to a
// value that has such a pair, so a run option such as "my server.cfg" keeps
// its quotes after a restart.
TEST_F(IniFileTest, QuotedValuesReadBackAsTyped)
{
    const struct {
        QString value;
        QByteArray stored;
    } cases[] = {
        {QStringLiteral("\"my server.cfg\""), "\"\"my server.cfg\"\""},
        {QStringLiteral("'a'"), "\"'a'\""},
        {QStringLiteral(" \"x\" "), "\" \"x\" \""},
        {QStringLiteral("\"\""), "\"\"\"\""},
        {QStringLiteral("-c \"my server.cfg\""), "-c \"my server.cfg\""},
        {QStringLiteral("\"a'"), "\"a'"},
        {QStringLiteral("\""), "\""},
    };
    // Each round deletes the file first, so every value is written into a fresh file and the
    // stored bytes can be compared whole.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QFile::remove(path());
        TIniFile(path()).writeString(S, K, c.value);
        // A value enclosed in a matching pair of quotes, or with blanks at its ends, is wrapped in
        // one more pair of double quotes. A value with only inner or unmatched quotes is stored as
        // typed, because the reader would leave it unchanged.
        EXPECT_EQ(get(), "[Sec]\nKey=" + c.stored + "\n");
        EXPECT_EQ(TIniFile(path()).readString(S, K, QString()), c.value);
    }
}

TEST_F(IniFileTest, LineBreakInAValueCannotAddAKey)
{
    TIniFile ini(path());
    // The CR LF and LF inside the value must not reach the file as line breaks, otherwise
    // "[General]" would start a real section.
    ini.writeString(S, K, QStringLiteral("a\r\n[General]\nFileAssoc=0"));
    EXPECT_EQ(ini.readString(QStringLiteral("General"), QStringLiteral("FileAssoc"), QStringLiteral("<def>")),
              QStringLiteral("<def>"));
}

// A value written reads back as the same text whatever the file's encoding:
// a file in the code page stays in it while the value fits, and turns to UTF-8
// as a whole (every other text kept) when it does not.
TEST_F(IniFileTest, ValuesReadBackAsWrittenInEveryEncoding)
{
    struct Case {
        int codePage;
        QByteArray before;
        QString value;
        QByteArray after;
    };
    const Case cases[] = {
        {1252, "[A]\nName=gr\xFC\xDF\n[Sec]\nKey=old\n", QStringLiteral("\u00e9t\u00e9"),
         "[A]\nName=gr\xFC\xDF\n[Sec]\nKey=\xE9t\xE9\n"},
        {1251, "[A]\nName=\xC5\xF1\xF2\xFC\n[Sec]\nKey=old\n", QStringLiteral("\u041f\u0440\u0438"),
         "[A]\nName=\xC5\xF1\xF2\xFC\n[Sec]\nKey=\xCF\xF0\xE8\n"},
        // Letters the code page has no byte for: the file becomes UTF-8.
        {1251, "[A]\nName=\xC5\xF1\xF2\xFC\n[Sec]\nKey=old\n", QStringLiteral("\u00e9\u4e2d"),
         "[A]\nName=\xD0\x95\xD1\x81\xD1\x82\xD1\x8C\n[Sec]\nKey=\xC3\xA9\xE4\xB8\xAD\n"},
        // Code-page bytes that happen to form UTF-8 are not taken for it.
        {1252, "[A]\nName=\xFC\n[Sec]\nKey=old\n", QStringLiteral("\u00c3\u00a9"),
         "[A]\nName=\xFC\n[Sec]\nKey=\xC3\xA9\n"},
        {1252, "[Sec]\nKey=old\n", QStringLiteral("\u041f"), "[Sec]\nKey=\xD0\x9F\n"},
        // A byte order mark inside a value is part of it; one at the start is not.
        {1252, "\xEF\xBB\xBF[Sec]\nKey=old\n", QStringLiteral("\ufeffx"), "\xEF\xBB\xBF[Sec]\nKey=\xEF\xBB\xBFx\n"},
        {1252, "", QStringLiteral("\ufeff"), "[Sec]\nKey=\xEF\xBB\xBF\n"},
        // Writing over the last byte that is not UTF-8 would make the rest read as
        // UTF-8: the file turns to UTF-8 as a whole instead.
        {1252, "[A]\nName=\xD0\xB2\n[Sec]\nKey=\xFF\n", QStringLiteral("x"),
         "[A]\nName=\xC3\x90\xC2\xB2\n[Sec]\nKey=x\n"},
        {1251, "\xEF\xBB\xBF[A]\nName=\xD0\xB2\n[Sec]\nKey=\xFF\n", QStringLiteral("x"),
         "\xEF\xBB\xBF[A]\nName=\xD0\xA0\xD0\x86\n[Sec]\nKey=x\n"},
    };
    // setSystemCodePage is process-wide. It is set for every case and restored at the end of the
    // test; only non-fatal checks come between, so the restore is always reached.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        platform::setSystemCodePage(c.codePage);
        put(c.before);
        const TIniFile before(path());
        // The other value is read before the write and compared after it, so turning the file into
        // UTF-8 must keep its text, not just its bytes.
        const QString name = before.readString(QStringLiteral("A"), QStringLiteral("Name"), QStringLiteral("<def>"));
        TIniFile ini(path());
        ini.writeString(S, K, c.value);
        EXPECT_EQ(get(), c.after);
        EXPECT_EQ(TIniFile(path()).readString(S, K, QString()), c.value);
        EXPECT_EQ(TIniFile(path()).readString(QStringLiteral("A"), QStringLiteral("Name"), QStringLiteral("<def>")), name);
    }
    platform::setSystemCodePage(platform::codePageForEnvironment());
}

// A line added after a lone CR must not join an LF that follows into one break.
TEST_F(IniFileTest, AddedLineKeepsTheEmptyLinesAroundIt)
{
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    // The cases differ only in where CR and LF stand around the new line, so the trace prints them
    // in hex.
    const Case cases[] = {
        {"\r[Display]\n\n", "\r[Display]\nWindowH=\n\n"},
        {"\r[Display]\r\n", "\r[Display]\r\nWindowH=\r"},
        {"[Display]\rX=1\r\n\n", "[Display]\rX=1\r\nWindowH=\r\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toHex().toStdString());
        put(c.before);
        TIniFile ini(path());
        ini.writeString(QStringLiteral("Display"), QStringLiteral("WindowH"), QString());
        EXPECT_EQ(get(), c.after);
    }
}

// A FIFO or device in the file's place never blocks nor floods the reader: it
// reads as no file, and a write to it is refused.
TEST_F(IniFileTest, SettingsThatAreNoRegularFileGiveDefaults)
{
    // A FIFO with no writer would block a plain read, and /dev/zero would never end. Both must
    // read as an absent file and give the default.
    ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(path(QStringLiteral("zero.ini"))).constData()), 0);
    for (const QString &target : {path(), path(QStringLiteral("zero.ini"))}) {
        SCOPED_TRACE(target.toStdString());
        TIniFile ini(target);
        EXPECT_EQ(ini.readInteger(S, K, 7), 7);
        try {
            ini.writeInteger(S, K, 1);
            ADD_FAILURE() << "the write was not refused";
        } catch (const platform::Error &e) {
            // The refusal is raised for both paths with the same reason, before anything is
            // written.
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target + QStringLiteral(": not a regular file"));
        }
    }
    // The FIFO is still in place: the refused write neither replaced it with a regular file nor
    // with a link.
    EXPECT_TRUE(QFileInfo(path()).isSymLink() == false && !QFileInfo(path()).isFile());
}

TEST_F(IniFileTest, WriteKeepsPermissionsAndGoesThroughSymbolicLinks)
{
    put("[Sec]\nKey=1\n", QStringLiteral("real.ini"));
    ASSERT_EQ(chmod(QFile::encodeName(path(QStringLiteral("real.ini"))).constData(), 0640), 0);
    // The link is relative, so it resolves inside the temporary folder.
    ASSERT_EQ(symlink("real.ini", QFile::encodeName(path()).constData()), 0);

    TIniFile ini(path());
    ini.writeInteger(S, K, 2);

    // After the write the link is still a link, only the target's bytes have changed, and the
    // target keeps mode 0640.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(get(QStringLiteral("real.ini")), QByteArray("[Sec]\nKey=2\n"));
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(path(QStringLiteral("real.ini"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, RefusedWriteRaisesTheErrorAndChangesNothing)
{
    // A read-only file refuses the write unless we are root, for whom a path
    // that is a folder, or lies under a plain file, stands in.
    put("[Sec]\nKey=1\n", QStringLiteral("readonly.ini"));
    const QByteArray readOnly = QFile::encodeName(path(QStringLiteral("readonly.ini")));
    ASSERT_EQ(chmod(readOnly.constData(), 0444), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
    put("plain", QStringLiteral("plain"));

    QList<std::pair<QString, QString>> refused = {
        {path(QStringLiteral("folder.ini")), QStringLiteral("Is a directory")},
        {path(QStringLiteral("plain/settings.ini")), QStringLiteral("Not a directory")},
    };
    // Root can write a 0444 file, so the read-only case is added only when access() really denies
    // writing.
    if (access(readOnly.constData(), W_OK) != 0)
        refused.prepend({path(QStringLiteral("readonly.ini")), QStringLiteral("Permission denied")});
    // The folder is listed before the refusals, so the last check proves no temporary or partial
    // file was left behind.
    const QStringList entries = folderEntries();
    for (const auto &[target, reason] : refused) {
        SCOPED_TRACE(target.toStdString());
        TIniFile ini(target);
        try {
            ini.writeString(S, K, QStringLiteral("2"));
            ADD_FAILURE() << "the write was not refused";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target + QStringLiteral(": ") + reason);
        }
    }
    EXPECT_EQ(get(QStringLiteral("readonly.ini")), QByteArray("[Sec]\nKey=1\n"));
    EXPECT_EQ(get(QStringLiteral("plain")), QByteArray("plain"));
    EXPECT_EQ(folderEntries(), entries);
}

TEST_F(IniFileTest, GarbledFileGivesDefaultsAndKeepsItsBytes)
{
    QByteArray garbage;
    // 7919 is odd, so (i * 7919 + 13) % 256 runs through all 256 byte values every 256 steps,
    // which fills the 4096 bytes with every byte value.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 256);
    static const char tail[] = "\0[Sec\0]\n=\n==\n[]\n[\n]\nKey\n";
    // sizeof minus one keeps the embedded NUL bytes and drops only the terminator; constructing
    // from the pointer alone would stop at the first NUL.
    garbage += QByteArray(tail, sizeof tail - 1);
    put(garbage);

    TIniFile ini(path());
    EXPECT_EQ(ini.readString(S, K, QStringLiteral("<def>")), QStringLiteral("<def>"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Display"), QStringLiteral("Font_Size"), 10), 10);
    ini.writeString(QStringLiteral("Display"), QStringLiteral("Font_Size"), QStringLiteral("12"));
    // The write must leave every garbled byte in place and add its key after them, and the new
    // value must then be found.
    EXPECT_TRUE(get().startsWith(garbage));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Display"), QStringLiteral("Font_Size"), 10), 12);
}

} // namespace
