// The editor control's option set as keys show it: Home, keys with modifiers,
// trailing blanks, and the change notices it raises.
#include "platform/synedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using platform::TSynEdit;

class EditorKeysTest : public ::testing::Test {
public:
    void SetUp() override
    {
        editor.resize(400, 300);
        editor.show();
        editor.setFocus();
    }
    void type(const QString &text) { QTest::keyClicks(&editor, text); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(&editor, k, m);
        settle();
    }
    static void settle() { QCoreApplication::processEvents(); }
    // A left click on the character at `position`.
    void click(qsizetype position)
    {
        const QPoint at = editor.viewport()->mapFromGlobal(editor.screenPoint(position)) + QPoint(1, 2);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    std::string text() const { return editor.documentBytes().toStdString(); }
    // The lines joined by '|'.
    std::string lines() const
    {
        return editor.documentBytes().replace('\n', '|').toStdString();
    }

    TSynEdit editor;
};

TEST_F(EditorKeysTest, HomeGoesToColumnOne)
{
    type(QStringLiteral("\t  foo"));
    key(Qt::Key_Home);
    EXPECT_EQ(editor.caretX(), 1);
    key(Qt::Key_Home);   // no toggling to the first non-blank either
    EXPECT_EQ(editor.caretX(), 1);
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(editor.caretX(), 1);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("\t  foo"));
}

TEST_F(EditorKeysTest, TrailingBlanksGoFromTheLinesTheUserEdits)
{
    struct Row {
        const char *name;
        std::function<void(EditorKeysTest &)> keys;
        const char *lines;
    } rows[] = {
        {"Enter after blanks", [](EditorKeysTest &t) { t.type(QStringLiteral("x   ")); t.key(Qt::Key_Return); },
         "x|"},
        {"Enter after a tab", [](EditorKeysTest &t) { t.type(QStringLiteral("x \t")); t.key(Qt::Key_Return); },
         "x|"},
        {"the caret leaves by arrow",
         [](EditorKeysTest &t) {
             t.type(QStringLiteral("a"));
             t.key(Qt::Key_Return);
             t.type(QStringLiteral("b  "));
             t.key(Qt::Key_Up);
         },
         "a|b"},
        {"Enter in the middle of a line",
         [](EditorKeysTest &t) {
             t.type(QStringLiteral("ab  cd"));
             for (int i = 0; i < 2; ++i)
                 t.key(Qt::Key_Left);
             t.key(Qt::Key_Return);
         },
         "ab|cd"},
        {"indented new line keeps its indent while the caret is on it",
         [](EditorKeysTest &t) { t.type(QStringLiteral("\tx  ")); t.key(Qt::Key_Return); },
         "\tx|\t"},
        {"the caret leaves by a mouse click",
         [](EditorKeysTest &t) {
             t.type(QStringLiteral("a"));
             t.key(Qt::Key_Return);
             t.type(QStringLiteral("b \t"));
             t.click(0);
         },
         "a|b"},
        {"the caret leaves by Ctrl+End",
         [](EditorKeysTest &t) {
             t.type(QStringLiteral("x"));
             t.key(Qt::Key_Return);
             t.type(QStringLiteral("y"));
             t.key(Qt::Key_Up);
             t.key(Qt::Key_End);
             t.type(QStringLiteral("  "));
             t.key(Qt::Key_End, Qt::ControlModifier);
         },
         "x|y"},
        {"the caret leaves by Go to line",
         [](EditorKeysTest &t) {
             t.type(QStringLiteral("a"));
             t.key(Qt::Key_Return);
             t.type(QStringLiteral("b  "));
             t.editor.setCaretXY(1, 1);
             t.settle();
         },
         "a|b"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        editor.clearLines();
        r.keys(*this);
        EXPECT_EQ(lines(), r.lines);
    }
}

TEST_F(EditorKeysTest, LinesNotEditedKeepTheirBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pwn"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept  \nz \n");
    f.close();
    editor.loadFromFile(path);
    key(Qt::Key_End);
    key(Qt::Key_Down);
    key(Qt::Key_Home);
    type(QStringLiteral("y"));
    key(Qt::Key_Up);
    EXPECT_EQ(lines(), "kept  |yz");
}

} // namespace

namespace {

TEST_F(EditorKeysTest, SavedBytesHoldNoTrailingBlankOnAnEditedLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pwn"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept  \r\nz \r\nlast \t\r\n");
    f.close();
    editor.loadFromFile(path);
    key(Qt::Key_Down);
    type(QStringLiteral("w"));   // the caret stays on the edited line
    editor.saveToFile(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "kept  \r\nwz\r\nlast \t\r\n");
    f.close();

    // Edits after the save are trimmed as any.
    key(Qt::Key_End);
    type(QStringLiteral(" \t"));
    key(Qt::Key_Down);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(lines(), "kept  |wz|last \t");
}

TEST_F(EditorKeysTest, KeysWithCtrlAltOrMetaTypeNothing)
{
    struct Row {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        const char *after;   // the text after the key
    } rows[] = {
        {"Alt+F", Qt::Key_F, Qt::AltModifier, QStringLiteral("f"), "abc"},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), "abc"},
        {"Alt+Shift+B", Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("B"), "abc"},
        {"Alt+Cyrillic", Qt::Key(0x0410), Qt::AltModifier, QStringLiteral("\u0430"), "abc"},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"), "abc"},
        {"Ctrl+Alt+F", Qt::Key_F, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("f"), "abc"},
        {"Meta+F", Qt::Key_F, Qt::MetaModifier, QStringLiteral("f"), "abc"},
        {"Alt+digit", Qt::Key_1, Qt::AltModifier, QStringLiteral("1"), "abc"},
        // AltGr (the third level of Polish, Czech and German keyboards) reaches Qt on X11 as a group switch.
        {"AltGr letter", Qt::Key(0x0104), Qt::GroupSwitchModifier, QStringLiteral("\u0105"), "abc\u0105"},
        {"AltGr with Shift", Qt::Key(0x0104), Qt::GroupSwitchModifier | Qt::ShiftModifier,
         QStringLiteral("\u0104"), "abc\u0104"},
        {"a plain letter", Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), "abcd"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        editor.clearLines();
        type(QStringLiteral("abc"));
        settle();
        QSignalSpy changes(&editor, &TSynEdit::changed);
        // With the text X11 sends along: Alt+F comes as "f".
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, r.key, r.modifiers, r.text);
            QApplication::sendEvent(&editor, &event);
        }
        settle();
        EXPECT_EQ(lines(), r.after);
        EXPECT_EQ(changes.isEmpty(), std::string(r.after) == "abc");
    }
}

// Edits by every path raise changed() and keep the gutter in step, with no
// notice that the accessibility bridge walks the text for.
TEST_F(EditorKeysTest, EditsRaiseChangedWithoutTheNoticesAfterAChange)
{
    QSignalSpy modified(&editor, &QsciScintillaBase::SCN_MODIFIED);
    QSignalSpy changes(&editor, &TSynEdit::changed);
    QSignalSpy status(&editor, &TSynEdit::statusChanged);
    struct Row {
        const char *name;
        std::function<void(EditorKeysTest &)> edit;
        const char *text;
    } rows[] = {
        {"typing", [](EditorKeysTest &t) { t.type(QStringLiteral("abc")); }, "abc"},
        {"Backspace", [](EditorKeysTest &t) { t.key(Qt::Key_Backspace); }, "ab"},
        {"Delete", [](EditorKeysTest &t) { t.key(Qt::Key_Home); t.key(Qt::Key_Delete); }, "b"},
        {"paste",
         [](EditorKeysTest &t) {
             QApplication::clipboard()->setText(QStringLiteral("p\nq"));
             t.editor.paste();
         },
         "p\nqb"},
        {"undo", [](EditorKeysTest &t) { t.editor.undo(); }, "b"},
        {"redo", [](EditorKeysTest &t) { t.editor.redo(); }, "p\nqb"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        modified.clear();
        changes.clear();
        status.clear();
        r.edit(*this);
        settle();
        EXPECT_EQ(text(), r.text);
        EXPECT_FALSE(changes.isEmpty());
        EXPECT_FALSE(status.isEmpty());
        for (const QList<QVariant> &notice : modified)
            EXPECT_EQ(notice.at(1).toInt() & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT), 0);
    }

    // The gutter widens for the line numbers an edit adds and narrows with its undo.
    editor.setShowLineNumbers(true);
    const int narrow = editor.marginWidth(0);
    editor.replaceRange(0, 0, QByteArray(100000, '\n'));
    settle();
    EXPECT_GT(editor.marginWidth(0), narrow);
    editor.undo();
    settle();
    EXPECT_EQ(editor.marginWidth(0), narrow);
}

// The accessibility bridge hears of an edit through the notices after it, which
// the control asks for only while assistive technology is active.
TEST_F(EditorKeysTest, AssistiveTechnologyHearsTypedText)
{
    editor.replaceRange(0, 0, QStringLiteral("\u0436z\n").toUtf8());   // a character of two bytes before the caret
    editor.setCaretPos(editor.documentView().size());
    settle();
    QSignalSpy notices(&editor, &QsciScintillaBase::SCN_MODIFIED);
    QSignalSpy changes(&editor, &TSynEdit::changed);
    // (kind, byte position, length) of what reached the bridge
    const auto heard = [&notices] {
        std::vector<std::tuple<char, int, int>> out;
        for (const QList<QVariant> &n : notices) {
            const int type = n.at(1).toInt();
            if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))
                out.emplace_back(type & QsciScintillaBase::SC_MOD_INSERTTEXT ? '+' : '-', n.at(0).toInt(),
                                 n.at(3).toInt());
        }
        notices.clear();
        return out;
    };
    // Qt makes an accessible object for every widget shown; QScintilla's own
    // walks the text before the caret at every caret move, so it waits for
    // assistive technology.
    const auto textInterface = [this] {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&editor);
        return iface && iface->textInterface();
    };
    EXPECT_FALSE(textInterface());
    QAccessible::setActive(true);
    auto restore = qScopeGuard([] { QAccessible::setActive(false); });
    EXPECT_TRUE(textInterface());
    type(QStringLiteral("ab"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(heard(), (std::vector<std::tuple<char, int, int>>{{'+', 4, 1}, {'+', 5, 1}, {'-', 5, 1}}));
    EXPECT_EQ(changes.count(), 3);   // one per edit, though each sends two notices now

    restore.dismiss();
    QAccessible::setActive(false);
    type(QStringLiteral("c"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(text(), "\xd0\xb6z\na");
    EXPECT_FALSE(textInterface());
}

} // namespace

namespace {

// An input method is told of the caret's line, not of the paragraph around it
// (in a script without blank lines, the whole text).
TEST_F(EditorKeysTest, InputMethodSeesTheCaretsLine)
{
    struct Row {
        const char *text;
        int line, column;
        const char *surrounding;
        int position;   // in UTF-16 units
    } rows[] = {
        {"a\nbc\nd", 2, 2, "bc", 1},
        {"a\nbc\nd", 3, 2, "d", 1},
        {"x\n\xd0\xb6\xd0\xb6z", 2, 3, "\xd0\xb6\xd0\xb6z", 2},
        {"", 1, 1, "", 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        editor.clearLines();
        editor.replaceRange(0, 0, r.text);
        editor.setCaretXY(r.column, r.line);
        QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition);
        QApplication::sendEvent(&editor, &query);
        EXPECT_EQ(query.value(Qt::ImSurroundingText).toString(), QString::fromUtf8(r.surrounding));
        EXPECT_EQ(query.value(Qt::ImCursorPosition).toInt(), r.position);
    }
}

} // namespace

namespace {

// Close clears the text and then empties the caret panel: nothing of an edit
// just before may report the caret after it.
TEST_F(EditorKeysTest, ClearingHasTheLastWord)
{
    editor.replaceRange(0, 0, "a\nb");   // as Paste from the menu; no event loop in between
    editor.clearLines();
    QSignalSpy status(&editor, &TSynEdit::statusChanged);
    settle();
    EXPECT_TRUE(status.isEmpty());
}

} // namespace
