// The include scan's line rules and the parameter-hint look-up, without a window.
#include "editor/Main.h"
#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"
#include "platform/completionproposal.h"

#include <gtest/gtest.h>

using namespace nativescan;

namespace {

// The hint text parseNative gives when a native has no parameters, as one quoted comma-text item.
const QString kNoParams = QStringLiteral("\"/* No parameters expected */\"");

} // namespace

TEST(GetToken, FieldsAtEveryDelimiter)
{
    // number picks a 1-based field; the delimiter may be longer than one character, and a tab does
    // not split at a blank delimiter.
    struct Case {
        const char *text;
        int number;
        const char *delimiter;
        const char *expected;
    } cases[] = {
        {"native foo(x)", 1, " ", "native"}, {"native foo(x)", 2, " ", "foo(x)"},
        {"a  b", 2, " ", ""},                {"a  b", 3, " ", "b"},
        {" a", 1, " ", ""},                  {"a ", 2, " ", ""},
        {"a", 0, " ", ""},                   {"a", 2, " ", ""},
        {"", 1, " ", ""},                    {"a\tb c", 1, " ", "a\tb"},
        {"a,,b", 3, ",", "b"},               {"aXXXb", 2, "XX", "Xb"},
    };
    // For example, "a  b" split at a blank gives the fields "a", "" and "b", so field 2 is empty
    // and field 3 is "b"; in "aXXXb" the first "XX" ends field 1, which leaves "Xb"; field 0 or a
    // field past the end gives "".
    for (const Case &c : cases)
        EXPECT_EQ(getToken(QString::fromLatin1(c.text), c.number, QString::fromLatin1(c.delimiter)),
                  QString::fromLatin1(c.expected))
            << c.text << " #" << c.number;
}

TEST(NativeLine, OnlyTheLowerCaseWordFollowedByABlank)
{
    struct Case {
        const char *raw;
        bool native;
    } cases[] = {
        {"native foo(x);", true},   {"\t  native foo(x); \t", true}, {"native", true},
        {"Native foo(x);", false},  {"native\tfoo(x);", false},      {"// native foo(x);", false},
        {"nativefoo(x);", false},   {"", false},
    };
    // trimControls strips the surrounding blanks and tabs first; then only "native" in lower case
    // counts, alone or followed by a blank, while a tab, a comment or a glued name does not.
    for (const Case &c : cases)
        EXPECT_EQ(isNativeLine(trimControls(QString::fromLatin1(c.raw))), c.native) << c.raw;
}

// hint is a QString rather than a char pointer so the shared kNoParams can stand in the table.
TEST(NativeLine, NamesParametersAndHints)
{
    struct Case {
        const char *line;
        const char *completion;
        const char *list;
        const char *params;
        QString hint;
    } cases[] = {
        {"native Float:half(Float:value);", "half", "half", "Float:value", "\"Float:value\""},
        {"native Float: half(Float:value);", "half", "half", "Float:value", "\"Float:value\""},
        {"native FLOAT:abs(x)", "abs", "abs", "x", "\"x\""},
        {"native File:fcreate(name[])", "fcreate", "fcreate", "name[]", "\"name[]\""},
        {"native bool:IsOk()", "IsOk", "IsOk", "", kNoParams},
        {"native DB:dbopen(name[]);", "DB:dbopen", "dbopen", "name[]", "\"name[]\""},
        {"native DB: dbopen(name[]);", "DB: dbopen", "", "name[]", "\"name[]\""},
        {"native foo (x);", "foo ", "", "x", "\"x\""},
        {"native foo(x); // note (y)", "foo", "foo", "x", "\"x\""},
        {"native f(a, Float:b)", "f", "f", "a, Float:b", "\"a,\",\" Float:b\""},
        {"native foo(a,,b);", "foo", "foo", "a,,b", "\"a\""},
        {"native foo(,b);", "foo", "foo", ",b", ""},
        {"native foo();", "foo", "foo", "", kNoParams},
        {"native noparen;", "", "", "", kNoParams},
        {"native a)", "", "", "native a", "\"native a\""},
        {"native x)y(", "x)y", "x)y", "", kNoParams},
        {"native s(t[]=\"q\")", "s", "s", "t[]=\"q\"", "\"t[]=\"q\"\""},
    };
    for (const Case &c : cases) {
        // As the table shows, the tags Float, FLOAT, File and bool leave the name, while DB: stays
        // in the completion name and drops only from the list name; a blank inside the name
        // empties the list name; text after the closing parenthesis is ignored; a hint keeps each
        // comma on its item, and an empty item ends the hint.
        const NativeDecl d = parseNative(QString::fromLatin1(c.line));
        EXPECT_EQ(d.completionName, QString::fromLatin1(c.completion)) << c.line;
        EXPECT_EQ(d.listName, QString::fromLatin1(c.list)) << c.line;
        EXPECT_EQ(d.parameterText, QString::fromLatin1(c.params)) << c.line;
        EXPECT_EQ(d.hintText, c.hint) << c.line;
        // The completion item is always built from the completion name and parameter text in the
        // pretty format, so the name shows bold in its own column.
        EXPECT_EQ(d.completionItem, QStringLiteral("native \\column{}\\style{+B}") + d.completionName
                                        + QStringLiteral("\\style{-B}(") + d.parameterText + QStringLiteral(")"));
    }
}

TEST(IncludeFile, LineBreaksOperatorsAndOddBytes)
{
    IncludeLists lists;
    // CR LF, lone CR, LF, a NUL byte, a Latin-1 name, no final break.
    static const char raw[] = "native A(x);\r\nnative operator+(a,b)\rnative getoperatorname()\n"
                              "native B\0(y);\n  native \xC9t\xE9(z)";
    // The length comes from sizeof because the data holds a NUL byte; sizeof also counts the
    // closing NUL, hence the minus one.
    const QByteArray data(raw, sizeof raw - 1);
    // With false the bytes decode one to one, as the Latin-1 name in the last row shows.
    appendIncludeFile(lists, QStringLiteral("x.inc"), data, false);
    // The file opens with blank, header and blank rows and then has one row per native; lone CR
    // and LF both end a line, the NUL stays in the name, and both names containing "operator" get
    // no row.
    const QStringList rows{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" // x.inc"), QStringLiteral(" "),
                           QStringLiteral("A"), QString(QStringLiteral("B")) + QChar(0), QStringLiteral("\u00C9t\u00E9")};
    EXPECT_EQ(lists.rows, rows);
    // Status texts run parallel to the rows, one per row including headers and blanks.
    ASSERT_EQ(lists.statusTexts.size(), rows.size());
    EXPECT_EQ(lists.statusTexts[2], QStringLiteral("Functions from file: x.inc"));
    EXPECT_EQ(lists.statusTexts[4], QStringLiteral("[x.inc]  native A(x);"));
    EXPECT_EQ(lists.statusTexts[6], QStringLiteral("[x.inc]  native \u00C9t\u00E9(z)"));
    // Operator natives get no row but all four completion entries.
    EXPECT_EQ(lists.names, (QStringList{QStringLiteral("A"), QStringLiteral("operator+"), QStringLiteral("getoperatorname"),
                                        QString(QStringLiteral("B")) + QChar(0), QStringLiteral("\u00C9t\u00E9")}));
    EXPECT_EQ(lists.inserts, lists.names);
    EXPECT_EQ(lists.items.size(), 5);
    // Entry 1 is operator+: its hint keeps the comma on the first parameter.
    EXPECT_EQ(lists.hints[1], QStringLiteral("\"a,\",\"b\""));
}

TEST(IncludeFile, Utf8DecodesAsUtf8)
{
    IncludeLists lists;
    appendIncludeFile(lists, QStringLiteral("u.inc"), QByteArray("native \xC3\x89t\xC3\xA9()"), true);
    EXPECT_EQ(lists.names, QStringList{QStringLiteral("\u00C9t\u00E9")});
    EXPECT_EQ(lists.rows.first(), QStringLiteral(" "));   // the first file opens with one blank row
    EXPECT_EQ(lists.rows.size(), 4);
}

TEST(ParamHint, FindsTheCallAndCountsParameters)
{
    // Foo and FOO differ only in case, so every hit on either one reports index 0, the first; Ñame
    // sits at index 3.
    const paramhint::NameIndex natives(QStringList{QStringLiteral("Foo"), QStringLiteral("Bar"), QStringLiteral("FOO"),
                                                   QStringLiteral("\u00D1ame")});
    struct Case {
        // caret is a 1-based column, so the default of size plus one stands after the last
        // character.
        QString text;   // the caret stands after the last character unless `caret` says otherwise
        bool found;
        int parameter;
        const char *word;
        int caret;
    } cases[] = {
        {"Foo(", true, 0, "FOO", 0},
        {"Foo(a, b", true, 1, "FOO", 0},
        {"foo(a, b", true, 1, "FOO", 0},
        {"Foo (a", true, 0, "FOO", 0},
        {"Foo(a, Bar(x, y), c", true, 2, "FOO", 0},
        {"Foo(a, Baz(x, y), c", true, 2, "FOO", 0},
        {"Foo(a,(b), c", true, 1, "FOO", 0},
        {"Foo(a, Other(x, y", true, 2, "FOO", 0},
        {"Foo(a, \"x,y\", ", true, 3, "FOO", 0},
        {"x = Bar(1, Foo(2", true, 0, "FOO", 0},
        {"Foo(a, b) + x", true, 0, "FOO", 6},
        {"Foo(a,", true, 1, "FOO", 100},
        {"a\u00D7Foo(", true, 0, "FOO", 0},
        {"\u00F1ame(", true, 0, "\u00F1AME", 0},
        {"x = (a, b", false, 1, "", 0},
        {"(Foo", false, 0, "", 0},
        {"Other(a", false, 0, "", 0},
        {"", false, 0, "", 0},
        {"Foo(a", false, 0, "", 1},
    };
    for (const Case &c : cases) {
        // For example, in "Foo(a, b) + x" caret 6 stands before the first comma, giving parameter
        // 0; caret 100 past the end acts like the end; caret 1 has nothing before it, so nothing
        // is found.
        const int caret = c.caret ? c.caret : int(c.text.size()) + 1;
        const paramhint::Lookup r = paramhint::findCall(c.text, caret, natives);
        // Worked cases: in "Foo(a, Bar(x, y), c" the closed group is passed over, giving 2; "x =
        // Bar(1, Foo(2" finds the innermost native Foo; "(Foo" has no call; and a miss still
        // reports the counted parameter, as in "x = (a, b".
        EXPECT_EQ(r.found, c.found) << qPrintable(c.text);
        EXPECT_EQ(r.parameter, c.parameter) << qPrintable(c.text);
        if (c.found) {
            EXPECT_EQ(r.word, QString::fromUtf8(c.word)) << qPrintable(c.text);
            // The index is the first name matching without regard to case, so "foo" and "FOO" both
            // give 0 rather than 2.
            EXPECT_EQ(r.index, r.word.startsWith(QLatin1Char('F')) ? 0 : 3) << qPrintable(c.text);
        }
    }
}

TEST(CompletionText, PrettyRunsAndCommaText)
{
    using platform::PrettyRun;
    // \column{} starts column 1 and \style{+B}/\style{-B} switch bold, so each run carries its
    // column, bold flag and text.
    EXPECT_EQ(platform::prettyRuns(QStringLiteral("native \\column{}\\style{+B}half\\style{-B}(x)")),
              (QList<PrettyRun>{{0, false, QStringLiteral("native ")}, {1, true, QStringLiteral("half")},
                                {1, false, QStringLiteral("(x)")}}));
    // An unknown escape and an unclosed \style{ stay as literal text in one plain run.
    EXPECT_EQ(platform::prettyRuns(QStringLiteral("a\\nb\\style{")),
              (QList<PrettyRun>{{0, false, QStringLiteral("a\\nb\\style{")}}));

    struct Case {
        const char *text;
        QStringList items;
    } cases[] = {
        {"\"a,\",\" Float:b\"", {"a,", " Float:b"}},
        {"\"/* No parameters expected */\"", {"/* No parameters expected */"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"a,", {"a", ""}},
        {"\"t[]=\"q\"\"", {"t[]=", "q\"\""}},
        {"", {}},
    };
    // Quoted items keep their commas and blanks and a doubled quote becomes one; unquoted text
    // splits at blanks and commas; a trailing comma adds an empty item; an inner quote ends "t[]="
    // early, so the rest becomes a second item.
    for (const Case &c : cases)
        EXPECT_EQ(platform::commaTextItems(QString::fromLatin1(c.text)), c.items) << c.text;
}

TEST(ParamHint, IndexFindsWhatTheTextListFinds)
{
    // The words cover sharp s, dotted and dotless i and case variants; each look-up, including the
    // miss "nope", must agree with indexOfText on the same list, whatever rule that uses.
    const QStringList names{"Stra\u00DFe", "\u00E0b", "\u00C0B", "ix", "\u0130x", "Foo", "FOO", "\u00DFx"};
    const paramhint::NameIndex index(names);
    for (const char *word : {"STRASSE", "stra\u00DFe", "\u00C0b", "IX", "\u0131x", "\u0130X", "foo", "\u1E9Ex", "nope"}) {
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(index.indexOf(w), indexOfText(names, w)) << word;
    }
}
