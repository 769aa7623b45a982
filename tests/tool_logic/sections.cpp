// The section reader of data.ttl: the rules of one read and its limits.

#include "tool/logic/sections.h"
#include "support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One table row: the marker is read from the file's top, and result and body are the expected
// outcome.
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
    // Each call overwrites the same data.ttl, so cases in one folder do not mix.
    const QString path = dir.filePath(QStringLiteral("data.ttl"));
    EXPECT_TRUE(writeBytes(path, file));
    platform::TextFile text;
    EXPECT_TRUE(text.open(path));
    // omitted stays null and limit takes its default unless a case passes them.
    return readSection(text, marker, body, omitted, limit);
}

} // namespace

TEST(DataFileSections, ReadOneSectionByItsMarker)
{
    using R = SectionRead;
    // A start line must equal the marker exactly, case and trailing blanks included, and only a
    // line of exactly ten '=' ends the body; lone CRs are dropped everywhere before these checks.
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
        // Marker, end line and body read by the one rule: lone CRs are dropped.
        {"lone CRs in a marker", "\r\r==MENU==\nm\n==========\n", "==MENU==", R::Complete, {"m"}},
        {"lone CRs in an end line", "==MENU==\nm\n\r\r=====\r=====\nafter\n==========\n", "==MENU==",
         R::Complete, {"m"}},
        {"a body line that reads as a marker", "==MENU==\n==ME\rNU==\n==========\n", "==MENU==", R::Complete,
         {"==MENU=="}},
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

// The limit caps the bytes kept, the length of one kept line and, when a third value is given, the
// number of lines; omitted counts what is left out.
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
        // Starting at -1 shows that readSection writes omitted even when nothing is left out.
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
    // The file was never opened, so readSection fails and the file must report why.
    EXPECT_EQ(readSection(file, "==SERVER==", body), SectionRead::Failed);
    EXPECT_FALSE(file.errorString().isEmpty());
}

