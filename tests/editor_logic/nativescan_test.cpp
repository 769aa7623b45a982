// The include scan's line rules and the parameter-hint scan, without a window.
#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"

#include <gtest/gtest.h>

using namespace nativescan;

namespace {

// Expected hint when there is nothing between the brackets, quotes included; the lines with no "("
// at all and the bare word "native" get the same text in the cases below.
const QString kNoParams = QStringLiteral("\"/* No parameters expected */\"");

} // namespace

// Fields are numbered from 1 and split at each occurrence of the delimiter, so two adjacent
// delimiters make an empty field ("a  b" #2 is ""). Number 0 or a number past the last field gives
// "". A tab is not a blank. With "XX" in "aXXXb", the first match starts at index 1, so field 2
// keeps the third X.
TEST(GetToken, FieldsAtEveryDelimiter)
{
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
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(GetToken(text, c.number, QString::fromLatin1(c.delimiter)).toString(), QString::fromLatin1(c.expected))
            << c.text << " #" << c.number;
        // Tkn takes no delimiter, so it is compared with GetToken only for the blank-delimited
        // cases.
        if (QByteArrayView(c.delimiter) == " ") {
            EXPECT_EQ(Tkn(text, c.number).toString(), QString::fromLatin1(c.expected)) << c.text << " #" << c.number;
        }
    }
}

// isNativeLine is fed the line after trimControls, so the leading and trailing tabs and blanks in
// the second case are gone first. After that the test is case-sensitive and needs a blank after
// the word, except for the bare word "native", which also counts.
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
    for (const Case &c : cases)
        EXPECT_EQ(isNativeLine(trimControls(QString::fromLatin1(c.raw))), c.native) << c.raw;
}

// parseNative gives three spans that are read back with of(line). The Float, FLOAT, File and bool
// tags are dropped from the completion name, while "DB:" stays in it and only the list name drops
// it. A blank before the colon or the "(" leaves the list name empty. Without "(", the parameters
// are the text up to ")" ("native a" for "native a)").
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
        const QString line = QString::fromLatin1(c.line);
        const NativeParts d = parseNative(line);
        const QString name = d.completionName.of(line).toString();
        const QString params = d.parameterText.of(line).toString();
        EXPECT_EQ(name, QString::fromLatin1(c.completion)) << c.line;
        EXPECT_EQ(d.listName.of(line).toString(), QString::fromLatin1(c.list)) << c.line;
        EXPECT_EQ(params, QString::fromLatin1(c.params)) << c.line;
        // The hint splits the parameters at commas and quotes each piece, keeping the comma on the
        // piece before it. So "a, Float:b" becomes "a," and " Float:b", each in quotes.
        EXPECT_EQ(hintText(params), c.hint) << c.line;
        // Whatever parseNative returned, the completion item puts the name in bold between the
        // style marks and the parameters in brackets after it.
        EXPECT_EQ(completionItem(name, params),
                  QStringLiteral("native \\column{}\\style{+B}") + name + QStringLiteral("\\style{-B}(") + params + QStringLiteral(")"));
    }
}

// Every list of a scan, read entry by entry as the window reads them.
struct ScanLists {
    // Rows and status texts are indexed by list row, but names, items and hints are indexed by
    // declaration, so the two groups can differ in length.
    QStringList rows, statusTexts, items, names, hints;
    explicit ScanLists(const IncludeScan &scan)
    {
        // Rows include the blank rows and the file header rows, so this count is not the
        // declaration count.
        for (int i = 0; i < scan.rowCount(); ++i) {
            rows << scan.row(i);
            statusTexts << scan.statusText(i);
        }
        for (int k = 0; k < scan.count(); ++k) {
            names << scan.completionName(k);
            items << scan.completionItem(k);
            hints << scan.hintText(k);
        }
    }
};

TEST(IncludeFile, LineBreaksOperatorsAndOddBytes)
{
    IncludeScan scan;
    // An empty file still adds its blank row, its header row " // w.inc" and a blank row after it.
    // The next file is preceded by two blank rows (3 and 4), where the first file has one.
    scan.appendFile(QStringLiteral("w.inc"), QByteArray());
    // CR LF, lone CR, LF, a NUL byte, a Latin-1 name, no final break.
    static const char raw[] = "native A(x);\r\nnative operator+(a,b)\rnative getoperatorname()\n"
                              "native B\0(y);\n  native \xC9t\xE9(z)";
    // The length drops only the literal's final terminator, so the NUL inside it stays and ends up
    // in the name "B" + QChar(0). The lone CR ends the operator line just as CR LF and LF do.
    scan.appendFile(QStringLiteral("x.inc"), QByteArray(raw, sizeof raw - 1));
    const ScanLists lists(scan);
    const QStringList rows{QStringLiteral(" "), QStringLiteral(" // w.inc"), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" // x.inc"), QStringLiteral(" "),
                           QStringLiteral("A"), QString(QStringLiteral("B")) + QChar(0), QStringLiteral("\u00C9t\u00E9")};
    // The bytes \xC9 and \xE9 are not valid UTF-8 and come out as U+00C9 and U+00E9.
    EXPECT_EQ(lists.rows, rows);
    ASSERT_EQ(lists.statusTexts.size(), rows.size());
    EXPECT_EQ(lists.statusTexts[1], QStringLiteral("Functions from file: w.inc"));
    EXPECT_EQ(lists.statusTexts[5], QStringLiteral("Functions from file: x.inc"));
    EXPECT_EQ(lists.statusTexts[7], QStringLiteral("[x.inc]  native A(x);"));
    EXPECT_EQ(lists.statusTexts[9], QStringLiteral("[x.inc]  native \u00C9t\u00E9(z)"));
    // Blank rows have an empty status text. Header rows read "Functions from file: " and then the
    // file name.
    for (int i : {0, 2, 3, 4, 6})
        EXPECT_EQ(lists.statusTexts[i], QString()) << i;
    // Operator natives get no row but all four completion entries.
    EXPECT_EQ(lists.names, (QStringList{QStringLiteral("A"), QStringLiteral("operator+"), QStringLiteral("getoperatorname"),
                                        QString(QStringLiteral("B")) + QChar(0), QStringLiteral("\u00C9t\u00E9")}));
    // Both operator lines are counted here, including getoperatorname, whose name only contains
    // the word. Neither of them has a row.
    EXPECT_EQ(lists.items.size(), 5);
    EXPECT_EQ(lists.items[1], QStringLiteral("native \\column{}\\style{+B}operator+\\style{-B}(a,b)"));
    EXPECT_EQ(lists.hints[1], QStringLiteral("\"a,\",\"b\""));
}

TEST(IncludeFile, EveryDeclarationLineGivesFourCompletionEntries)
{
    // Lines without "(" (and the bare word) still count: empty name, the parameters up to ")".
    IncludeScan scan;
    // The bare "native" with no blank after it still counts as a declaration here.
    scan.appendFile(QStringLiteral("n.inc"), "native noparen;\nnative\nnative a)\nnative Float:f(x)\n");
    const ScanLists lists(scan);
    EXPECT_EQ(lists.names, (QStringList{QString(), QString(), QString(), QStringLiteral("f")}));
    EXPECT_EQ(lists.items, (QStringList{QStringLiteral("native \\column{}\\style{+B}\\style{-B}()"),
                                        QStringLiteral("native \\column{}\\style{+B}\\style{-B}()"),
                                        QStringLiteral("native \\column{}\\style{+B}\\style{-B}(native a)"),
                                        QStringLiteral("native \\column{}\\style{+B}f\\style{-B}(x)")}));
    EXPECT_EQ(lists.hints, (QStringList{kNoParams, kNoParams, QStringLiteral("\"native a\""), QStringLiteral("\"x\"")}));
    // Their list rows are empty, each with its status text.
    EXPECT_EQ(lists.rows.mid(3), (QStringList{QString(), QString(), QString(), QStringLiteral("f")}));
    // Each status text is "[file]", two blanks, then the line.
    EXPECT_EQ(lists.statusTexts.mid(3), (QStringList{"[n.inc]  native noparen;", "[n.inc]  native", "[n.inc]  native a)",
                                                     "[n.inc]  native Float:f(x)"}));
}

TEST(IncludeFile, Utf8DecodesAsUtf8)
{
    IncludeScan scan;
    scan.appendFile(QStringLiteral("u.inc"), QByteArray("native \xC3\x89t\xC3\xA9()"));
    EXPECT_EQ(ScanLists(scan).names, QStringList{QStringLiteral("\u00C9t\u00E9")});
    // One file with one declaration gives four rows: the blank row, the header row, a blank row
    // and the name.
    EXPECT_EQ(scan.row(0), QStringLiteral(" "));   // the first file opens with one blank row
    EXPECT_EQ(scan.rowCount(), 4);
}

TEST(IncludeFile, CharactersBeyondLatin1StayAsTheyAre)
{
    IncludeScan scan;
    scan.appendFile(QStringLiteral("w.inc"), QByteArray("native \xD0\x98\xD0\xBC\xD1\x8F(\xE2\x82\xAC x);\nnative B(y);"));
    const ScanLists lists(scan);
    EXPECT_EQ(lists.names, (QStringList{QStringLiteral("\u0418\u043C\u044F"), QStringLiteral("B")}));
    EXPECT_EQ(lists.rows.mid(3), (QStringList{QStringLiteral("\u0418\u043C\u044F"), QStringLiteral("B")}));
    // The euro sign passes into the hint as it is. Index 4 is the second declaration's row, after
    // the three header rows.
    EXPECT_EQ(lists.hints[0], QStringLiteral("\"\u20AC x\""));
    EXPECT_EQ(lists.statusTexts[4], QStringLiteral("[w.inc]  native B(y);"));
}

TEST(ParamHint, FindsTheCallAndCountsParameters)
{
    const paramhint::NameIndex natives(QStringList{QStringLiteral("Foo"), QStringLiteral("Bar"), QStringLiteral("FOO"),
                                                   QStringLiteral("\u00D1ame")});
    struct Case {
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
        // A caret of 0 in the table means the default, one past the last character. The caret
        // counts from 1: caret 1 on "Foo(a" stands before the first character, so nothing is
        // found. Caret 6 on "Foo(a, b) + x" stands after "Foo(a", so it gives parameter 0. Caret
        // 100 acts like the end of the text.
        const int caret = c.caret ? c.caret : int(c.text.size()) + 1;
        // No code page is passed, so "ñ" counts as part of the word, while "×" ends it. Closed
        // inner brackets are skipped when counting commas. The innermost listed call wins ("Bar(1,
        // Foo(2" gives FOO, parameter 0).
        const paramhint::Lookup r = paramhint::findCall(c.text, caret, natives);
        EXPECT_EQ(r.found, c.found) << qPrintable(c.text);
        // The parameter count is checked even where no call is found: "x = (a, b" still gives 1.
        EXPECT_EQ(r.parameter, c.parameter) << qPrintable(c.text);
        if (c.found) {
            EXPECT_EQ(r.word, QString::fromUtf8(c.word)) << qPrintable(c.text);
            EXPECT_EQ(r.index, r.word.startsWith(QLatin1Char('F')) ? 0 : 3) << qPrintable(c.text);
        }
    }
}
