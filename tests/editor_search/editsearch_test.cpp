// The editor control's search and replace, driven directly.
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/editsearch.h"
#include "platform/synedit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// Fixture with a fresh editor, an EditSearch bound to it, and one plain and one regex engine; code
// page 1252 is set before each test and reset to 0 after it.
class EditSearchTest : public ::testing::Test {
protected:
    void SetUp() override { setSystemCodePage(1252); }
    void TearDown() override { setSystemCodePage(0); }
    // The bytes go through a real file and loadFromFile, so they are decoded the same way a script
    // on disk is; a failed ASSERT here returns only from load, not from the test.
    void load(const QByteArray &bytes)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("script.pwn"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        editor.loadFromFile(path);
    }
    // Positions are byte offsets into the document: in "äx äx" each ä takes two bytes, so the
    // second "äx" spans 4 to 7.
    void select(long anchor, long caret) { editor.selectRange(anchor, caret); }
    long caret() const { return long(editor.caretPos()); }
    // The engine is chosen again on each call, so one EditSearch can switch between plain and
    // regex runs; the return value is SearchReplace's match count.
    int run(const QString &search, const QString &replace, TSynSearchOptions options, bool regex)
    {
        search_.SearchEngine = regex ? static_cast<TSynEditSearchCustom *>(&m_regex) : &m_plain;
        return search_.SearchReplace(search, replace, options);
    }

    QTemporaryDir m_dir;
    TSynEdit editor;
    // The editor is declared before search_, so it is constructed before search_ takes its
    // address.
    EditSearch search_{&editor};
    TSynEditSearch m_plain;
    TSynEditRegexSearch m_regex;
};

// Replace, replace all and entire scope together make one pass over the whole text, wherever the
// caret is.
const TSynSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope;

// count is what SearchReplace returns, and result is the document's bytes afterwards.
struct ReplaceCase {
    const char *name;
    QByteArray text;
    QString search;
    QString replace;
    TSynSearchOptions options;
    bool regex;
    int count;
    QByteArray result;
};

TEST_F(EditSearchTest, ReplaceAllPasses)
{
    // A one-character string holding U+0000, used to find the NUL bytes that the loaded file
    // keeps.
    const QString nul(QChar(0));
    // Cases to trace: x* on "axxb" matches empty at 0, "xx", empty before b and empty at the end,
    // giving 4 and "-a--b-"; \3 names no group and stays literal; an emoji is one character, so x*
    // matches only before and after it; inserted text is never searched again, so "aaaa" becomes
    // 12 a's and "ab" becomes "aab"; the Kelvin sign matches K when case is ignored.
    const ReplaceCase cases[] = {
        {"ignoring case", "Foo foo FOO", "foo", "x", ReplaceAll, false, 3, "x x x"},
        {"backwards", "Foo foo FOO", "foo", "x", ReplaceAll | ssoBackwards, false, 3, "x x x"},
        {"match case", "Foo foo FOO", "foo", "x", ReplaceAll | ssoMatchCase, false, 1, "Foo x FOO"},
        {"whole words", "foo food _foo foo", "foo", "x", ReplaceAll | ssoWholeWord, false, 2, "x food _foo x"},
        {"regex whole words", "foo fooo xfoo", "fo+", "x", ReplaceAll | ssoWholeWord, true, 2, "x x xfoo"},
        {"captured groups", "a1 b22", "([a-z])(\\d+)", "\\2\\1\\3", ReplaceAll, true, 2, "1a\\3 22b\\3"},
        {"empty matches", "axxb", "x*", "-", ReplaceAll, true, 4, "-a--b-"},
        {"empty matches backwards", "axxb", "x*", "-", ReplaceAll | ssoBackwards, true, 4, "-a--b-"},
        {"line starts", "a\nb\n\nc", "^", "// ", ReplaceAll, true, 4, "// a\n// b\n// \n// c"},
        {"line ends", "a\nb", "$", ";", ReplaceAll, true, 2, "a;\nb;"},
        {"across a line break", "a\nb a\nb", "a\nb", "X", ReplaceAll, false, 2, "X X"},
        {"regex across a line break", "1\n2 3\n4", "\\d\\n\\d", "#", ReplaceAll, true, 2, "# #"},
        {"NUL bytes", QByteArray("a\0b\0", 4), nul, "-", ReplaceAll, false, 2, "a-b-"},
        {"UTF-8 letters", "\xc3\x84\xc3\x96 \xc3\xa4\xc3\xb6!", QStringLiteral("\u00e4\u00f6"), QStringLiteral("\u00df"),
         ReplaceAll, false, 2, "\xc3\x9f \xc3\x9f!"},
        {"case folding beyond ASCII", "\xe2\x84\xaa" "elvin kelvin", "KELVIN", "x", ReplaceAll, false, 2, "x x"},
        {"8-bit text", "caf\xe9 CAF\xc9", QStringLiteral("caf\u00e9"), QStringLiteral("t\u00e9"), ReplaceAll, false, 2,
         "t\xc3\xa9 t\xc3\xa9"},   // the control holds UTF-8
        {"surrogate pairs", "\xf0\x9f\x98\x80", "x*", "-", ReplaceAll, true, 2, "-\xf0\x9f\x98\x80-"},
        {"longer than the gap to the next match", "aaaa", "a", "aaa", ReplaceAll, false, 4, "aaaaaaaaaaaa"},
        {"replacement holds the search text", "ab", "a", "aa", ReplaceAll, false, 1, "aab"},
        {"removal", "a-b-c", "-", "", ReplaceAll, false, 2, "abc"},
        {"empty search", "abc", "", "x", ReplaceAll, false, 0, "abc"},
        {"no match", "abc", "d", "x", ReplaceAll, true, 0, "abc"},
        {"first only without replace all", "a a", "a", "b", ssoReplace | ssoEntireScope, false, 1, "b a"},
    };
    // Each case reloads its own text, and SCOPED_TRACE names the case in any failure.
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text);
        EXPECT_EQ(run(c.search, c.replace, c.options, c.regex), c.count);
        EXPECT_EQ(editor.documentBytes(), c.result);
    }
}

// Typed search and replace texts meet the script's own characters, and the
// replacement is stored in its code page.
TEST_F(EditSearchTest, CodePageScriptsMatchAndStoreTheirOwnCharacters)
{
    // Code page 1251 replaces the 1252 set in SetUp for this test; TearDown still resets it to 0.
    setSystemCodePage(1251);
    struct Case {
        const char *name;
        QString search, replace;
        TSynSearchOptions options;
        bool regex;
        int count;
        QByteArray saved;
    };
    // With case ignored, "привет" matches all three words, including the prefix of the longer one;
    // whole words with case matched finds only the first word; the regex finds only the word with
    // the suffix; each expected file ends with CR LF, though the loaded text had no line break.
    const Case cases[] = {
        {"ignoring case", QStringLiteral("привет"), QStringLiteral("пока"), ReplaceAll, false, 3,
         "\xef\xee\xea\xe0 \xef\xee\xea\xe0\xe8\xea \xef\xee\xea\xe0\r\n"},
        {"whole words", QStringLiteral("Привет"), QStringLiteral("Ёж"), ReplaceAll | ssoWholeWord | ssoMatchCase, false,
         1, "\xa8\xe6 \xef\xf0\xe8\xe2\xe5\xf2\xe8\xea \xcf\xd0\xc8\xc2\xc5\xd2\r\n"},
        {"regex", QStringLiteral("[а-я]+ик"), QStringLiteral("№"), ReplaceAll, true, 1,
         "\xcf\xf0\xe8\xe2\xe5\xf2 \xb9 \xcf\xd0\xc8\xc2\xc5\xd2\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load("\xcf\xf0\xe8\xe2\xe5\xf2 \xef\xf0\xe8\xe2\xe5\xf2\xe8\xea \xcf\xd0\xc8\xc2\xc5\xd2");   // Привет приветик ПРИВЕТ
        EXPECT_EQ(run(c.search, c.replace, c.options, c.regex), c.count);
        // Saving and reading the file back checks the stored code-page bytes, not the UTF-8 the
        // control holds.
        const QString saved = m_dir.filePath(QStringLiteral("saved.pwn"));
        editor.saveToFile(saved);
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.saved);
    }
}

TEST_F(EditSearchTest, HugeSearchTextsEndQuietly)
{
    load(QByteArray(100000, 'a'));
    // A search text longer than the document finds nothing; one exactly as long matches the whole
    // text once and leaves "b".
    EXPECT_EQ(run(QString(200000, QLatin1Char('a')), QStringLiteral("b"), ReplaceAll, false), 0);
    EXPECT_EQ(run(QString(100000, QLatin1Char('a')), QStringLiteral("b"), ReplaceAll, false), 1);
    EXPECT_EQ(editor.documentBytes(), QByteArray("b"));
    // A pattern too large for the engine is rejected, not run.
    try {
        // Either outcome is accepted, a zero count or a thrown Error; in both cases the text must
        // stay "b".
        EXPECT_EQ(run(QString(100000, QLatin1Char('a')), QStringLiteral("c"), ReplaceAll, true), 0);
    } catch (const Error &) {
    }
    EXPECT_EQ(editor.documentBytes(), QByteArray("b"));
}

struct FindCase {
    const char *name;
    QByteArray text;
    // anchor and caret set the selection before the run; selStart, selEnd and caretAfter are
    // checked after it.
    long anchor, caret;   // the selection before
    QString search;
    TSynSearchOptions options;
    bool regex;
    int count;
    long selStart, selEnd, caretAfter;
};

TEST_F(EditSearchTest, FindSelectsTheMatch)
{
    // A forward find leaves the caret at the match's end and a backward one at its start; a
    // selection that is itself a match is skipped, so 0..2 finds 3..5; "b a" at 1..4 holds no
    // whole "ab", so the count is 0 and the selection stays; a "^" match at the caret is skipped,
    // so from 0 the next line start, 2, is found.
    const FindCase cases[] = {
        {"from the caret", "ab ab ab", 1, 1, "ab", 0, false, 1, 3, 5, 5},
        {"whole text", "ab ab ab", 4, 4, "ab", ssoEntireScope, false, 1, 0, 2, 2},
        {"past the selected match", "ab ab ab", 0, 2, "ab", 0, false, 1, 3, 5, 5},
        {"backwards from the caret", "ab ab ab", 7, 7, "ab", ssoBackwards, false, 1, 3, 5, 3},
        {"backwards before the selected match", "ab ab ab", 3, 5, "ab", ssoBackwards, false, 1, 0, 2, 0},
        {"backwards, whole text", "ab ab ab", 1, 1, "ab", ssoBackwards | ssoEntireScope, false, 1, 6, 8, 6},
        {"in the selection", "ab ab ab", 2, 8, "ab", ssoSelectedOnly | ssoEntireScope, false, 1, 3, 5, 5},
        {"in the selection, backwards", "ab ab ab", 0, 5, "ab", ssoSelectedOnly | ssoBackwards, false, 1, 3, 5, 3},
        {"selected only without a selection", "ab ab ab", 4, 4, "ab", ssoSelectedOnly | ssoEntireScope, false, 1, 0, 2, 2},
        {"not in the selection", "ab ab ab", 1, 4, "ab", ssoSelectedOnly, false, 0, 1, 4, 4},
        {"nothing", "ab ab ab", 1, 4, "x", ssoEntireScope, false, 0, 1, 4, 4},
        {"an empty match moves on", "a\nb", 0, 0, "^", 0, true, 1, 2, 2, 2},
        {"an empty match moves on backwards", "a\nb", 2, 2, "^", ssoBackwards, true, 1, 0, 0, 0},
        {"UTF-8 positions", "\xc3\xa4x \xc3\xa4x", 0, 0, QStringLiteral("\u00e4x"), ssoEntireScope | ssoBackwards, false,
         1, 4, 7, 4},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text);
        select(c.anchor, c.caret);
        // "zz" is passed without ssoReplace, so nothing is replaced, as the check on the
        // document's bytes confirms.
        EXPECT_EQ(run(c.search, QStringLiteral("zz"), c.options, c.regex), c.count);
        EXPECT_EQ(search_.selStart(), c.selStart);
        EXPECT_EQ(search_.selEnd(), c.selEnd);
        EXPECT_EQ(caret(), c.caretAfter);
        EXPECT_EQ(editor.documentBytes(), c.text);
    }
}

// OnReplaceText is called once for each match it is asked about, with the line and a column that
// counts the tab as one; the count includes skipped matches and the match at which the pass was
// cancelled, and after raReplaceAll no further question is asked.
TEST_F(EditSearchTest, PromptReportsEachMatchAndActsOnTheAnswer)
{
    struct Case {
        const char *name;
        std::vector<TSynReplaceAction> answers;
        TSynSearchOptions extra;
        int count;
        QByteArray result;
        std::vector<std::pair<int, int>> asked;   // line, column
    };
    const Case cases[] = {
        {"replace and skip", {raReplace, raSkip, raReplace}, 0, 3, "x\n\tZ ab\nZ", {{2, 2}, {2, 4}, {3, 1}}},
        {"cancel keeps earlier replacements", {raReplace, raCancel}, 0, 2, "x\n\tZ ab\nab", {{2, 2}, {2, 4}}},
        {"replace all from the second", {raSkip, raReplaceAll}, 0, 3, "x\n\tab Z\nZ", {{2, 2}, {2, 5}}},
        {"backwards", {raReplace, raSkip, raReplaceAll}, ssoBackwards, 3, "x\n\tZ ab\nZ", {{3, 1}, {2, 5}, {2, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load("x\n\tab ab\nab");
        std::vector<std::pair<int, int>> asked;
        size_t next = 0;
        search_.OnReplaceText = [&](const QString &s, const QString &r, int line, int column, TSynReplaceAction &a) {
            EXPECT_EQ(s, QStringLiteral("a."));
            EXPECT_EQ(r, QStringLiteral("Z"));
            asked.emplace_back(line, column);
            // Answers beyond the list default to raCancel, so an unexpected extra question ends
            // the pass.
            a = next < c.answers.size() ? c.answers[next++] : raCancel;
        };
        EXPECT_EQ(run(QStringLiteral("a."), QStringLiteral("Z"), ReplaceAll | ssoPrompt | c.extra, true), c.count);
        EXPECT_EQ(editor.documentBytes(), c.result);
        EXPECT_EQ(asked, c.asked);
    }
    // The lambda captures locals by reference, so it is removed before they go out of scope.
    search_.OnReplaceText = nullptr;
}

// Cancelling at the first question still counts that match and leaves "two" at 4..7 selected.
TEST_F(EditSearchTest, CancelLeavesTheMatchSelected)
{
    load("one two two");
    search_.OnReplaceText = [](const QString &, const QString &, int, int, TSynReplaceAction &a) { a = raCancel; };
    EXPECT_EQ(run(QStringLiteral("two"), QStringLiteral("2"), ReplaceAll | ssoPrompt, false), 1);
    EXPECT_EQ(search_.selStart(), 4);
    EXPECT_EQ(search_.selEnd(), 7);
    search_.OnReplaceText = nullptr;
}

// One replace followed by replace all makes three replacements, and a single undo must restore the
// whole original.
TEST_F(EditSearchTest, APassIsOneUndoStep)
{
    load("a b a b a");
    int asked = 0;
    search_.OnReplaceText = [&](const QString &, const QString &, int, int, TSynReplaceAction &a) {
        a = ++asked == 1 ? raReplace : raReplaceAll;
    };
    EXPECT_EQ(run(QStringLiteral("a"), QStringLiteral("cc"), ReplaceAll | ssoPrompt, false), 3);
    EXPECT_EQ(editor.documentBytes(), QByteArray("cc b cc b cc"));
    editor.undo();
    EXPECT_EQ(editor.documentBytes(), QByteArray("a b a b a"));
    search_.OnReplaceText = nullptr;
}

// Each malformed pattern must throw Error with the text still "(a)".
TEST_F(EditSearchTest, MalformedRegularExpressionRaisesBeforeAnyChange)
{
    load("(a)");
    for (const char *pattern : {"(", "a{2,1}", "[z-a]", "\\"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(run(QString::fromLatin1(pattern), QStringLiteral("x"), ReplaceAll, true), Error);
        EXPECT_EQ(editor.documentBytes(), QByteArray("(a)"));
    }
    // A plain search takes the same text literally.
    EXPECT_EQ(run(QStringLiteral("("), QStringLiteral("["), ReplaceAll, false), 1);
    EXPECT_EQ(editor.documentBytes(), QByteArray("[a)"));
}

} // namespace
