// Find, Find Next, Find Prev and Replace from the main window, with the dialogs answered.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include "dlgConfirmReplace.h"
#include "platform/synedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <deque>

using namespace platform;

namespace {

// What the user enters in the Find or Replace dialog.
struct Entry {
    // Default arguments allow {"ab"} for a find and {"ab", "X"} for a replace; all options start
    // off.
    Entry(const QString &text = QString(), const QString &replace = QString())
        : text(text)
        , replace(replace)
    {
    }
    QString text;
    QString replace;
    bool fromCaret = false;
    bool backwards = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool selectedOnly = false;
    bool regex = false;
    // When false, the dialog is closed with Cancel.
    bool ok = true;
    bool typed = false;   // typed key by key and confirmed with Enter
};

// What a dialog showed when it opened.
struct Preset {
    // history and replaceHistory are the combo box items joined with '|', newest first.
    QString text, history, replace, replaceHistory;
    bool backwards, caseSensitive, wholeWords, fromCaret, selectedOnly, regex;
};

// Fixture that answers every modal dialog the main window opens from queued entries and button
// names, and records what each dialog showed.
class SearchCommandsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Each modal dialog is passed to answer() synchronously, so entries and buttons must be
        // queued before the command that opens it.
        dialogs.onModal = [this](QDialog &d) { return answer(d); };
    }

    TfmMain &open(const QByteArray &text)
    {
        // The previous window is dropped first, so each open() starts a new window with the given
        // script.
        window.reset();
        platform::setCommandLineOverride({writeFile(QStringLiteral("script.pwn"), text)});
        return start();
    }
    Ui::TfmMain *ui() const { return window->form(); }
    TSynEdit *editor() const { return ui()->moCode; }
    QByteArray text() const { return editor()->documentBytes(); }
    QString status() const { return window->statusPanel(0)->text(); }
    void select(long anchor, long caret) { editor()->selectRange(anchor, caret); }
    std::pair<long, long> selection() const
    {
        return {long(editor()->selectionStartPos()), long(editor()->selectionEndPos())};
    }
    // The entry is queued before the toolbar action fires, because the dialog opens and is
    // answered inside trigger().
    void find(const Entry &e) { entries.push_back(e); ui()->tbFind->trigger(); }
    void replace(const Entry &e) { entries.push_back(e); ui()->tbReplace->trigger(); }
    void findNext() { ui()->tbFindNext->trigger(); }
    void findPrev() { ui()->tbFindPrev->trigger(); }

    template <class T>
    static T *child(QDialog &d, const char *name) { return d.findChild<T *>(QString::fromLatin1(name)); }

    // A confirmation is answered with the next queued button, or Cancel once the queue is empty,
    // and its question is recorded; any other dialog is the Find or Replace dialog: its preset is
    // recorded, then the next entry is filled in and confirmed.
    int answer(QDialog &d)
    {
        if (d.objectName() == QStringLiteral("ConfirmReplaceDialog")) {
            questions.push_back(child<QLabel>(d, "lblConfirmation")->text());
            const QString button = buttons.empty() ? QStringLiteral("btnCancel") : buttons.front();
            if (!buttons.empty())
                buttons.pop_front();
            if (button == QStringLiteral("Escape"))
                d.reject();
            else
                d.findChild<QPushButton *>(button)->click();
            return d.result();
        }
        auto *search = child<QComboBox>(d, "cbSearchText");
        // The Find dialog has no replace box, so replaceBox may be null, and the items helper's
        // loop guard handles that.
        auto *replaceBox = child<QComboBox>(d, "cbReplaceText");
        auto *backward = child<QRadioButton>(d, "rgSearchDirectionItem1");
        auto *caseBox = child<QCheckBox>(d, "cbSearchCaseSensitive");
        auto *wholeBox = child<QCheckBox>(d, "cbSearchWholeWords");
        auto *caretBox = child<QCheckBox>(d, "cbSearchFromCursor");
        auto *selectedBox = child<QCheckBox>(d, "cbSearchSelectedOnly");
        auto *regexBox = child<QCheckBox>(d, "cbRegularExpression");
        auto items = [](QComboBox *c) {
            QStringList out;
            for (int i = 0; c && i < c->count(); ++i)
                out << c->itemText(i);
            return out.join(QLatin1Char('|'));
        };
        // Recorded before any field changes, so the preset shows what the dialog opened with.
        presets.push_back({search->currentText(), items(search), replaceBox ? replaceBox->currentText() : QString(),
                           items(replaceBox), backward->isChecked(), caseBox->isChecked(), wholeBox->isChecked(),
                           caretBox->isChecked(), selectedBox->isChecked(), regexBox->isChecked()});
        EXPECT_FALSE(entries.empty());
        // With no entry queued, the failure is reported and the dialog is cancelled instead of
        // left open.
        if (entries.empty())
            return mrCancel;
        const Entry e = entries.front();
        entries.pop_front();
        // Typed values go key by key into the line edit, the way a user enters them; otherwise the
        // text is set in one step.
        auto enter = [&](QComboBox *box, const QString &value) {
            box->setEditText(QString());
            if (e.typed)
                QTest::keyClicks(box->lineEdit(), value);
            else
                box->setEditText(value);
        };
        enter(search, e.text);
        if (replaceBox)
            enter(replaceBox, e.replace);
        backward->setChecked(e.backwards);
        // Both radio buttons are set explicitly, so the direction does not depend on their
        // grouping.
        child<QRadioButton>(d, "rgSearchDirectionItem0")->setChecked(!e.backwards);
        caseBox->setChecked(e.caseSensitive);
        wholeBox->setChecked(e.wholeWords);
        caretBox->setChecked(e.fromCaret);
        selectedBox->setChecked(e.selectedOnly);
        regexBox->setChecked(e.regex);
        // Typed entries are confirmed with Return in the search field; the rest press OK or
        // Cancel.
        if (e.typed && e.ok)
            QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        else
            child<QPushButton>(d, e.ok ? "btnOK" : "btnCancel")->click();
        return d.result();
    }

    std::deque<Entry> entries;
    // Answers to the confirmation, by button name or "Escape"; an empty queue means Cancel.
    std::deque<QString> buttons;   // answers to the confirmation, by button name or "Escape"
    std::vector<QString> questions;
    std::vector<Preset> presets;
};

// searchOptions maps the dialog state to editor options: not starting from the caret adds
// ssoEntireScope, replace adds replace all with prompting, and the stored Backwards, FromCaret and
// RegularExpression flags change nothing (row two gives 0).
TEST_F(SearchCommandsTest, OptionsFollowTheStoredSettings)
{
    using S = ScriptSearch::TSearchSettings;
    S caseOn, selected, words;
    caseOn.CaseSensitive = true;
    selected.SelectedOnly = true;
    words.WholeWords = true;
    S ignored;   // flags that are no option of the editor's search
    ignored.Backwards = ignored.FromCaret = ignored.RegularExpression = true;
    struct Row {
        bool replace, backwards;
        S settings;
        bool fromCaret;
        TSynSearchOptions expected;
    } rows[] = {
        {false, false, S(), false, ssoEntireScope},
        {false, false, ignored, true, 0},
        {true, false, S(), true, ssoReplace | ssoReplaceAll | ssoPrompt},
        {false, true, S(), true, ssoBackwards},
        {false, false, caseOn, true, ssoMatchCase},
        {false, false, selected, true, ssoSelectedOnly},
        {false, false, words, true, ssoWholeWord},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ScriptSearch::searchOptions(r.replace, r.backwards, r.settings, r.fromCaret), r.expected);
}

// The two options only the table above maps, ticked in the real dialogs.
TEST_F(SearchCommandsTest, WholeWordsAndSelectedOnlyTakeEffect)
{
    // In "xabcx abc" a plain find selects 1..4 and whole words selects 6..9; "xabcx" has no whole
    // word "abc", so the find beeps and the selection collapses to 0.
    struct FindRow {
        QByteArray text;
        bool wholeWords;
        std::pair<long, long> found;
        int beeps;
    } finds[] = {
        {"xabcx abc", false, {1, 4}, 0},
        {"xabcx abc", true, {6, 9}, 0},
        {"xabcx", true, {0, 0}, 1},
    };
    for (const FindRow &r : finds) {
        SCOPED_TRACE(testing::Message() << r.text.constData() << " whole words " << r.wholeWords);
        open(r.text);
        dialogs.beeps = 0;
        Entry e{"abc"};
        e.wholeWords = r.wholeWords;
        find(e);
        EXPECT_EQ(selection(), r.found);
        EXPECT_EQ(dialogs.beeps, r.beeps);
    }

    struct ReplaceRow {
        bool selectedOnly;
        QByteArray result;
    } replaces[] = {{false, "X X X X"}, {true, "ab X X ab"}};
    for (const ReplaceRow &r : replaces) {
        SCOPED_TRACE(testing::Message() << "selected only " << r.selectedOnly);
        open("ab ab ab ab");
        select(3, 8);
        // The confirmation is answered with Replace All, so a single answer covers every match.
        buttons = {QStringLiteral("btnReplaceAll")};
        Entry e{"ab", "X"};
        e.selectedOnly = r.selectedOnly;
        replace(e);
        EXPECT_EQ(text(), r.result);
    }
}

TEST_F(SearchCommandsTest, ContinueFromCaretFollowsTheDialogs)
{
    TfmMain &w = open("ab ab ab");
    EXPECT_FALSE(w.search().continueFromCaret());
    // The flag is set by a dialog search with text, cleared when the text is empty and the whole
    // text is searched, and left as it is by Find Next, Find Prev and a cancelled dialog; a
    // replace that finds nothing still sets it.
    struct Step {
        const char *name;
        std::function<void()> run;
        bool expected;
    } steps[] = {
        {"search from a dialog", [&] { find({"ab"}); }, true},
        {"empty text, whole text", [&] { find({""}); }, false},
        {"Find Next", [&] { findNext(); }, false},
        {"Find Prev", [&] { findPrev(); }, false},
        {"empty text, from the caret", [&] { Entry e{""}; e.fromCaret = true; find(e); }, true},
        {"cancel", [&] { Entry e{"ab"}; e.ok = false; find(e); }, true},
        {"empty text again", [&] { replace({""}); }, false},
        {"replace that finds nothing", [&] { replace({"zz", "y"}); }, true},
    };
    for (const Step &s : steps) {
        s.run();
        EXPECT_EQ(w.search().continueFromCaret(), s.expected) << s.name;
    }
}

TEST_F(SearchCommandsTest, FirstSearchAfterADialogCoversTheWholeText)
{
    // The caret is at 4, inside the middle "ab": from the start, forward finds 0..2; from the end,
    // backwards finds 6..8; from the caret, forward finds 6..8 and backwards finds 0..2; the
    // following Next or Prev then reaches 3..5 without a beep.
    struct Row {
        bool fromCaret, backwards;
        std::pair<long, long> first;
        bool thenNext;
        std::pair<long, long> second;
    } rows[] = {
        {false, false, {0, 2}, true, {3, 5}},
        {false, true, {6, 8}, false, {3, 5}},
        {true, false, {6, 8}, false, {3, 5}},
        {true, true, {0, 2}, true, {3, 5}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.fromCaret << r.backwards);
        open("ab ab ab");
        editor()->setCaretPos(4);
        Entry e{"ab"};
        e.fromCaret = r.fromCaret;
        e.backwards = r.backwards;
        find(e);
        EXPECT_EQ(selection(), r.first);
        r.thenNext ? findNext() : findPrev();
        EXPECT_EQ(selection(), r.second);
        EXPECT_EQ(dialogs.beeps, 0);
    }
}

TEST_F(SearchCommandsTest, FindNextAndPrevUseTheEngineOfTheLastDialog)
{
    open("abc a.c abc");
    // All three words match the pattern a.c, so Next and Prev step through 0..3, 4..7 and 8..11.
    Entry regex{"a.c"};
    regex.regex = true;
    find(regex);
    EXPECT_EQ(selection(), std::make_pair(0L, 3L));
    findNext();
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
    findNext();
    EXPECT_EQ(selection(), std::make_pair(8L, 11L));
    findPrev();
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
    EXPECT_EQ(dialogs.beeps, 0);

    // The dialog does not restore the regex box, so "a.c" is searched literally and only the match
    // at 4..7 fits.
    find({"a.c"});   // the box opens unchecked: a plain search
    EXPECT_FALSE(presets.back().regex);
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
    findNext();
    // With only one literal match, Find Next beeps, and Prev finds 4..7 again.
    EXPECT_EQ(dialogs.beeps, 1);
    findPrev();
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
}

TEST_F(SearchCommandsTest, NothingFoundBeepsReportsAndCollapsesTheSelection)
{
    // With nothing searched yet, Find Next collapses the selection 2..5 to its end, 5, and Find
    // Prev to its start, 2.
    struct Row {
        bool next;
        long caret;
    } rows[] = {{true, 5}, {false, 2}};
    for (const Row &r : rows) {
        open("hello world");
        dialogs.beeps = 0;
        select(2, 5);
        r.next ? findNext() : findPrev();   // nothing searched for yet
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(status(), QStringLiteral("Text not found."));
        EXPECT_EQ(selection(), std::make_pair(r.caret, r.caret));
        EXPECT_EQ(editor()->caretPos(), r.caret);
    }
    // An empty search adds no beep to the one from the last row and leaves the status empty.
    find({""});   // no search at all
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(status(), QString());
}

TEST_F(SearchCommandsTest, TheFourAnswers)
{
    const QByteArray original("ab ab ab ab");
    struct Row {
        std::deque<QString> answers;
        QByteArray result;
        size_t asked;
    } rows[] = {
        {{"btnReplace", "btnSkip", "btnReplace", "btnSkip"}, "X ab X ab", 4},
        {{"btnCancel"}, original, 1},
        {{"Escape"}, original, 1},
        {{"btnSkip", "btnReplaceAll"}, "ab X X X", 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.answers.front().toStdString());
        open(original);
        questions.clear();
        buttons = r.answers;
        replace({"ab", "X"});
        EXPECT_EQ(text(), r.result);
        ASSERT_EQ(questions.size(), r.asked);
        EXPECT_EQ(questions.front(), QStringLiteral("Replace this occurence of \"ab\"?"));
        EXPECT_EQ(status(), QString());
        // After each pass no confirmation dialog remains, and the status panel is empty.
        EXPECT_EQ(ConfirmReplaceDialog, nullptr);
        if (r.result == original) {   // cancelled at the first question
            EXPECT_EQ(selection(), std::make_pair(0L, 2L));
        }
    }
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(SearchCommandsTest, ReplacementEqualToTheSearchTextIsSkippedWithoutAQuestion)
{
    struct Row {
        Entry entry;
        bool regex;
        QByteArray text;
    } rows[] = {{{"abc", "abc"}, false, "ABC abc"}, {{"a.c", "a.c"}, true, "abc"}};
    for (const Row &r : rows) {
        open(r.text);
        Entry e = r.entry;
        e.regex = r.regex;
        replace(e);
        EXPECT_EQ(text(), r.text);
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(status(), QString());
        EXPECT_EQ(dialogs.beeps, 0);
    }
}

TEST_F(SearchCommandsTest, MalformedRegularExpressionReachesTheDefaultHandler)
{
    TfmMain &w = open("(a)");
    Entry e{"(a"};
    e.regex = true;
    find(e);
    // The error reaches the default handler as one error message, while the last search still
    // keeps the pattern and its regex flag.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("regular expression")));
    EXPECT_EQ(w.search().lastSearch().Text, QStringLiteral("(a"));
    EXPECT_TRUE(w.search().lastSearch().RegularExpression);
    EXPECT_FALSE(w.search().continueFromCaret());
    // Find Next runs the stored pattern again and shows a second message, with no beep and no
    // change to the text.
    findNext();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(text(), QByteArray("(a)"));
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(SearchCommandsTest, DialogsOpenWithTheStoredSettings)
{
    TfmMain &w = open("foo bar");
    Entry r{"foo", "baz"};
    r.backwards = r.caseSensitive = r.wholeWords = r.regex = true;
    replace(r);
    find({"bar"});
    Entry cancelled{"x"};
    cancelled.ok = false;
    find(cancelled);
    cancelled.text = QStringLiteral("bar");
    replace(cancelled);
    ASSERT_EQ(presets.size(), 4u);
    // The first dialog opens empty with every option off.
    const Preset &start = presets[0];
    EXPECT_TRUE(start.text.isEmpty() && start.history.isEmpty() && start.replaceHistory.isEmpty());
    EXPECT_FALSE(start.backwards || start.caseSensitive || start.wholeWords || start.fromCaret || start.regex);
    // A replace passes its text, direction, case and whole-word options on to the next dialog, but
    // not the regex box.
    const Preset &afterReplace = presets[1];
    EXPECT_EQ(afterReplace.text, QStringLiteral("foo"));
    EXPECT_EQ(afterReplace.history, QStringLiteral("foo"));
    EXPECT_TRUE(afterReplace.backwards && afterReplace.caseSensitive && afterReplace.wholeWords);
    EXPECT_FALSE(afterReplace.regex);
    // The cancelled find left the history as the previous find made it, newest first.
    EXPECT_EQ(presets[2].history, QStringLiteral("bar|foo"));   // a cancelled dialog changes nothing
    const Preset &replaceAgain = presets[3];
    EXPECT_EQ(replaceAgain.replace, QStringLiteral("baz"));
    EXPECT_EQ(replaceAgain.replaceHistory, QStringLiteral("baz"));
    EXPECT_EQ(w.search().lastSearch().ReplaceText, QStringLiteral("baz"));
}

TEST_F(SearchCommandsTest, TypedTextIsSearchedAndRememberedAsTyped)
{
    // result empty means the row is a find, otherwise a replace answered with answers; history is
    // the stored TextHistory, whose entries are separated by CR LF.
    struct Row {
        const char *name;
        Entry earlier;            // leaves its text in the history
        Entry typed;
        QByteArray text;
        std::deque<QString> answers;
        QByteArray result;        // after a replace; empty: a find
        std::pair<long, long> selected;
        QString history;
    } rows[] = {
        {"history differs in case", {"foo"}, {"FOO"}, "foo FOO", {}, {}, {4, 7}, "FOO"},
        {"history differs in case, case ignored", {"w6"}, {"W6"}, "x w6", {}, {}, {2, 4}, "W6"},
        {"history extends the typed text", {"abc"}, {"ab"}, "abc ab", {}, {}, {0, 2}, "ab\r\nabc"},
        {"replace of a prefix", {"Func084741"}, {"Func", "X"}, "Func1 Func084741 Func", {"btnReplaceAll"},
         "X1 X084741 X", {}, "Func\r\nFunc084741"},
    };
    // Rows are taken by reference because the typed entry's flags are set in place.
    for (Row &r : rows) {
        SCOPED_TRACE(r.name);
        TfmMain &w = open(r.text);
        r.typed.typed = true;
        // The two rows whose names end in "in case" search case-sensitively.
        r.typed.caseSensitive = QByteArray(r.name).endsWith("in case");
        if (r.result.isEmpty()) {
            find(r.earlier);
            find(r.typed);
            EXPECT_EQ(selection(), r.selected);
        } else {
            replace(r.earlier);
            buttons = r.answers;
            replace(r.typed);
            EXPECT_EQ(text(), r.result);
        }
        // The text is kept as typed even when a history entry differs only in case or extends it,
        // and the typed text becomes the newest history entry.
        EXPECT_EQ(w.search().lastSearch().Text, r.typed.text);
        EXPECT_EQ(w.search().lastSearch().TextHistory, r.history);
        if (!r.result.isEmpty()) {
            EXPECT_EQ(w.search().lastSearch().ReplaceText, r.typed.replace);
        }
    }
}

} // namespace
