// The editor control's option set as keys show it: Home and trailing blanks.
#include "platform/synedit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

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
        QCoreApplication::processEvents();
    }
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
