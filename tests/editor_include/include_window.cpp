// The include scan at start-up, the function list and the two completion popups
// on a real main window.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include "platform/completionpopups.h"
#include "platform/listbox.h"
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <unistd.h>

namespace {

class IncludeTest : public EditorFixture {
protected:
    // Writes the file into the include folder that start() scans.
    void include(const QString &name, const QByteArray &text) { writeFile(QStringLiteral("program/include/") + name, text); }

    // Starts with a script open whose text is `script`, caret at its end.
    TfmMain &startWithScript(const QByteArray &script)
    {
        // The script's path is given as the command line before start(), so the window opens it;
        // the caret is then set after the first line's last character.
        const QString path = writeFile(QStringLiteral("work/s.pwn"), script);
        platform::setCommandLineOverride({path});
        TfmMain &w = start();
        w.show();
        editor()->setCaretXY(int(editor()->lineText(0).size()) + 1, 1);
        return w;
    }

    Ui::TfmMain *ui() const { return window->form(); }
    // The scan's lists, entry by entry.
    QStringList scanned(int (nativescan::IncludeScan::*size)() const,
                        QString (nativescan::IncludeScan::*entry)(int) const) const
    {
        const nativescan::IncludeScan &scan = window->completion().declarations();
        QStringList list;
        for (int i = 0; i < (scan.*size)(); ++i)
            list << (scan.*entry)(i);
        return list;
    }
    QStringList natives() const { return scanned(&nativescan::IncludeScan::count, &nativescan::IncludeScan::completionName); }
    QStringList hints() const { return scanned(&nativescan::IncludeScan::count, &nativescan::IncludeScan::hintText); }
    QStringList statusTexts() const
    {
        return scanned(&nativescan::IncludeScan::rowCount, &nativescan::IncludeScan::statusText);
    }
    platform::TSynEdit *editor() const { return ui()->moCode; }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < ui()->lbFunctions->count(); ++i)
            r << ui()->lbFunctions->itemText(i);
        return r;
    }
    void type(const char *keys) { QTest::keyClicks(editor(), QString::fromLatin1(keys)); }
    // caretY is 1-based, lineText 0-based.
    QString line() const { return editor()->lineText(editor()->caretY() - 1); }

    // Waits for a popup's trigger timer to run out.
    static bool waitActive(platform::TSynCompletionProposal *p, int ms)
    {
        // Polls in 20 ms steps until the popup opens or ms runs out; the result tells whether it
        // opened.
        for (int waited = 0; waited < ms && !p->isActive(); waited += 20)
            QTest::qWait(20);
        return p->isActive();
    }
};

// Five natives whose scan indexes 0 to 4 are what shownItems reports below; operator+ is entry 4.
const QByteArray kNatives = "native Foo(a, b, c);\nnative SetHp(id, hp);\nnative SetPos(id, Float:x);\n"
                            "native GetHp(id);\nnative operator+(a, b);\n";

TEST_F(IncludeTest, TwoFilesGiveHeadersBlanksAndRowsInNameOrder)
{
    // A.inc comes before b.INC in the rows, so name order ignores case; c.txt is not read, and a
    // folder named d.inc is skipped.
    include(QStringLiteral("b.INC"), "native Float:B1(x);\n");
    // The comment line and the capitalised "Native" line give no entry.
    include(QStringLiteral("A.inc"), "// header\n  native A1();\nNative nope();\n");
    include(QStringLiteral("c.txt"), "native C1();\n");
    QDir().mkpath(exeDir + QStringLiteral("include/d.inc"));
    start();

    // The first file opens with one blank row, each later file with two, then the header, a blank
    // and one row per native.
    EXPECT_EQ(rows(), (QStringList{" ", " // A.inc", " ", "A1", " ", " ", " // b.INC", " ", "B1"}));
    // Blank rows have empty status texts; a native's text is the file name in brackets and its
    // line.
    EXPECT_EQ(statusTexts(), (QStringList{"", "Functions from file: A.inc", "", "[A.inc]  native A1();", "", "",
                                             "Functions from file: b.INC", "", "[b.INC]  native Float:B1(x);"}));
    EXPECT_EQ(natives(), (QStringList{"A1", "B1"}));
    EXPECT_EQ(hints(), (QStringList{"\"/* No parameters expected */\"", "\"x\""}));
    // The name popup holds one item per native, built from the same scan.
    ASSERT_EQ(window->completion().scpCode->itemCount(), 2);
    EXPECT_EQ(window->completion().scpCode->itemText(0), QStringLiteral("native \\column{}\\style{+B}A1\\style{-B}()"));
    EXPECT_EQ(window->completion().scpCode->itemText(1), QStringLiteral("native \\column{}\\style{+B}B1\\style{-B}(x)"));

    // A click shows the row's status text: a header, then a blank row empties the line.
    ui()->lbFunctions->setCurrentRow(6);
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("Functions from file: b.INC"));
    ui()->lbFunctions->setCurrentRow(8);
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("[b.INC]  native Float:B1(x);"));
    ui()->lbFunctions->setCurrentRow(5);
    EXPECT_EQ(window->statusPanel(0)->text(), QString());
}

TEST_F(IncludeTest, NoIncludeFolderLeavesTheListsEmpty)
{
    // No include folder exists here, yet the script still opens and the lists stay empty.
    const QString script = writeFile(QStringLiteral("work/s.pwn"), "main() {}\n");
    platform::setCommandLineOverride({script});
    start();
    EXPECT_EQ(ui()->lbFunctions->count(), 0);
    EXPECT_TRUE(natives().isEmpty() && hints().isEmpty() && statusTexts().isEmpty());
    EXPECT_EQ(CurrentFile, script);
}

TEST_F(IncludeTest, UnreadableIncludeIsSkippedWithOneMessage)
{
    struct Case {
        const char *name;
        // When plant returns false the case is skipped by the loop below.
        std::function<bool(const QString &)> plant;   // false: cannot be set up here
        const char *reason;
    };
    const Case cases[] = {
        // Opens as a regular file but every read fails.
        {"a read error", [](const QString &path) { return QFile::link(QStringLiteral("/proc/self/mem"), path); },
         "Input/output error"},
        // Root reads whatever the mode says.
        {"no permission",
         [this](const QString &path) {
             // Cuts the root and its slash off the absolute path, because writeFile takes a
             // root-relative one; as root the mode would not stop the read, so the case is
             // skipped.
             writeFile(path.mid(root().size() + 1), "native B1();\n");
             return ::geteuid() != 0 && QFile::setPermissions(path, QFileDevice::Permissions());
         },
         "Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts without a window, messages or include folder, so nothing from the
        // previous pass is counted again.
        window.reset();
        dialogs.messages.clear();
        QDir(exeDir + QStringLiteral("include")).removeRecursively();
        include(QStringLiteral("a.inc"), "native A1();\n");
        const QString bad = exeDir + QStringLiteral("include/b.inc");
        if (!c.plant(bad))
            continue;
        include(QStringLiteral("c.inc"), "native C1();\n");
        const QString script = writeFile(QStringLiteral("work/s.pwn"), "main() {}\n");
        platform::setCommandLineOverride({script});
        start();

        // Exactly one message, naming the file and the system's reason; the files on either side
        // are still scanned and the script opens.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.contains(bad)) << dialogs.messages[0].text.toStdString();
        EXPECT_TRUE(dialogs.messages[0].text.contains(QLatin1String(c.reason))) << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(natives(), (QStringList{"A1", "C1"}));
        EXPECT_EQ(rows(), (QStringList{" ", " // a.inc", " ", "A1", " ", " ", " // c.inc", " ", "C1"}));
        EXPECT_EQ(CurrentFile, script);
        EXPECT_TRUE(editor()->isEnabled());
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(IncludeTest, DoubleClickInsertsTheNameAsAnUndoableEdit)
{
    include(QStringLiteral("a.inc"), "native Foo(x);\n");
    startWithScript("abcd\n");
    QSignalSpy changes(editor(), &platform::TSynEdit::changed);
    // Column 3 is between "ab" and "cd".
    editor()->setCaretXY(3, 1);

    // A header row has no native, so double-clicking it leaves the line as it was.
    ui()->lbFunctions->setCurrentRow(1);   // the header row
    window->lbFunctionsDblClick();
    EXPECT_EQ(line(), QStringLiteral("abcd"));
    ui()->lbFunctions->setCurrentRow(3);
    window->lbFunctionsDblClick();

    // Foo is inserted with its parentheses; caret 7 stands between them.
    EXPECT_EQ(line(), QStringLiteral("abFoo()cd"));
    EXPECT_EQ(editor()->caretX(), 7);
    EXPECT_GT(changes.count(), 0);
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(ui()->tbSave->isEnabled());
    // One undo removes the whole insertion.
    editor()->undo();
    EXPECT_EQ(line(), QStringLiteral("abcd"));
}

TEST_F(IncludeTest, NameCompletionOpensNarrowsAndInserts)
{
    include(QStringLiteral("a.inc"), kNatives);
    startWithScript("x = Se");
    platform::TSynCompletionProposal *scp = window->completion().scpCode;

    // With "Se" before the caret, only SetHp and SetPos, entries 1 and 2, match.
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(scp->isActive());
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{1, 2}));
    QWidget *popup = scp->popupWindow();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->width(), 262);
    // Something is drawn on the first row, in the text's colour.
    const QImage image = popup->grab().toImage();
    // Looks inside a 2-pixel margin for any pixel darker than gray 100.
    bool inked = false;
    for (int x = 2; x < image.width() - 2 && !inked; ++x)
        for (int y = 2; y < image.height() - 2 && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(inked);

    // Assistive technology reads each row by the text it shows.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popup);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 2);
    // Each row is read as its plain text, without the pretty marks.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("native SetHp(id, hp)"));
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("native SetPos(id, Float:x)"));

    // "Setp" leaves only SetPos; Backspace back to "Set" shows both again; Down selects SetPos
    // without touching the line.
    type("tp");
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{2}));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{1, 2}));
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(line(), QStringLiteral("x = Set"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(scp->isActive());
    // The chosen name replaces the typed "Set"; caret 11 stands right after the ten characters of
    // "x = SetPos".
    EXPECT_EQ(line(), QStringLiteral("x = SetPos"));
    EXPECT_EQ(editor()->caretX(), 11);
    EXPECT_TRUE(Modified);
    editor()->undo();
    EXPECT_EQ(line(), QStringLiteral("x = Set"));
}

TEST_F(IncludeTest, NameCompletionKeys)
{
    include(QStringLiteral("a.inc"), kNatives);
    startWithScript("");
    platform::TSynCompletionProposal *scp = window->completion().scpCode;

    // All natives, operators included, in scan order; Escape closes without a change.
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    // An empty prefix matches every entry.
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{0, 1, 2, 3, 4}));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(scp->isActive());
    EXPECT_EQ(line(), QString());

    // An end-of-token character takes the entry and is typed behind it; Tab completes too.
    type("g");
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    type("(");
    EXPECT_EQ(line(), QStringLiteral("GetHp("));
    type("f");
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(line(), QStringLiteral("GetHp(Foo"));

    // Nothing matches: no popup.
    type(" zz");
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(scp->isActive());
}

TEST_F(IncludeTest, NativeWithoutParenthesisIsOffered)
{
    include(QStringLiteral("a.inc"), "native noparen;\nnative Foo(a);\n");
    startWithScript("");
    platform::TSynCompletionProposal *scp = window->completion().scpCode;
    // The native without a parenthesis has an empty name and an empty row.
    EXPECT_EQ(natives(), (QStringList{QString(), QStringLiteral("Foo")}));
    EXPECT_EQ(rows(), (QStringList{" ", " // a.inc", " ", "", "Foo"}));

    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(scp->isActive());
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{0, 1}));
    EXPECT_EQ(scp->itemText(0), QStringLiteral("native \\column{}\\style{+B}\\style{-B}()"));
    // Drawing an entry whose bold run is empty must not fail.
    scp->popupWindow()->grab();
    // Its completion name is empty: choosing it inserts nothing.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(line(), QString());
    type("f");
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    // "f" leaves out the empty-named entry.
    EXPECT_EQ(scp->shownItems(), (std::vector<int>{1}));
}

TEST_F(IncludeTest, DotOpensNameCompletionAfterItsPause)
{
    include(QStringLiteral("a.inc"), kNatives);
    startWithScript("");
    platform::TSynCompletionProposal *scp = window->completion().scpCode;
    EXPECT_EQ(scp->timerInterval(), 1000);

    // A dot starts the trigger timer, any other key stops it, and the next dot starts it again;
    // 3000 ms leaves room past the 1000 ms pause.
    type(".");
    EXPECT_TRUE(scp->timerActive());
    type("x");
    EXPECT_FALSE(scp->timerActive());
    type(".");
    ASSERT_TRUE(waitActive(scp, 3000));
    EXPECT_EQ(scp->shownItems().size(), 5u);
}

TEST_F(IncludeTest, ParameterHintFollowsTheCaretInTheCall)
{
    include(QStringLiteral("a.inc"), kNatives);
    startWithScript("");
    platform::TSynCompletionProposal *hint = window->completion().scpParams;
    EXPECT_EQ(hint->timerInterval(), 1200);

    // Typing the comma and blank does not start the timer; the opening parenthesis after Other
    // does.
    type("x = Foo(a, ");
    EXPECT_FALSE(hint->timerActive());
    type("Other(");
    ASSERT_TRUE(waitActive(hint, 3000));
    // Other is not a native, so the hint belongs to Foo, and the caret stands in its second
    // parameter.
    EXPECT_EQ(hint->hintItems(), (QStringList{"a,", " b,", " c"}));
    EXPECT_EQ(hint->CurrentIndex(), 1);
    ASSERT_TRUE(hint->popupWindow() && hint->popupWindow()->isVisible());
    // What is drawn in bold is the parameter the caret stands in.
    auto *drawn = dynamic_cast<platform::ParamHintWindow *>(hint->popupWindow());
    ASSERT_TRUE(drawn);
    // Collects the runs the hint window draws in bold.
    auto boldRuns = [&] {
        QStringList bold;
        for (const platform::PrettyRun &run : drawn->runs())
            if (run.bold)
                bold << run.text;
        return bold;
    };
    EXPECT_EQ(boldRuns(), QStringList{" b,"});

    type("y, ");
    EXPECT_EQ(hint->CurrentIndex(), 2);
    EXPECT_EQ(boldRuns(), QStringList{" c"});
    // Home puts the caret before the call, so the hint closes.
    QTest::keyClick(editor(), Qt::Key_Home);
    EXPECT_FALSE(hint->isActive());

    // A line without a native's call shows nothing.
    QTest::keyClick(editor(), Qt::Key_End);
    // On a new line bar is no native: activate shows nothing and empties the item list.
    type("\rbar(");
    hint->activate();
    EXPECT_FALSE(hint->isActive());
    EXPECT_TRUE(hint->ItemList().isEmpty());
}

TEST_F(IncludeTest, ParameterHintLookUp)
{
    include(QStringLiteral("a.inc"), kNatives);
    include(QStringLiteral("b.inc"), "native foo(z);\nnative DB:dbopen(n[]);\n");
    startWithScript("");
    platform::TSynCompletionProposal *hint = window->completion().scpParams;

    struct Case {
        const char *text;
        bool shown;
        QStringList items;
        int current;
    } cases[] = {
        {"foo(a, b", true, {"a,", " b,", " c"}, 1},                 // the first of two natives
        {"Foo(a, SetHp(x, y), c", true, {"a,", " b,", " c"}, 2},   // a group passed over
        {"SetPos (1", true, {"id,", " Float:x"}, 0},
        {"dbopen(", false, {}, 0},                                 // its name kept the tag
        {"GetHp", false, {}, 0},
    };
    for (const Case &c : cases) {
        // Each case starts on an empty text, and cancel closes the hint so the next activate opens
        // it afresh.
        editor()->selectAll();
        editor()->removeSelectedText();
        type(c.text);
        hint->activate();
        EXPECT_EQ(hint->isActive(), c.shown) << c.text;
        // A hidden hint counts as having no items, whatever its list still holds.
        EXPECT_EQ(hint->hintItems().isEmpty() || !c.shown ? QStringList() : hint->hintItems(), c.items) << c.text;
        if (c.shown) {
            EXPECT_EQ(hint->CurrentIndex(), c.current) << c.text;
        }
        hint->cancel();
    }

    // A name typed in capitals equals the popup's own previous token: its entry stays as it was.
    hint->ItemList() = QStringList{"\"kept\""};
    editor()->selectAll();
    editor()->removeSelectedText();
    type("x = SETHP(");
    hint->activate();
    EXPECT_EQ(hint->ItemList(), QStringList{"\"kept\""});
    EXPECT_EQ(hint->hintItems(), QStringList{"kept"});
}

TEST_F(IncludeTest, HugeAndBinaryIncludesStayUsable)
{
    // 20000 generated parameters plus "last" make the 20001 hint items.
    QByteArray big = "native Big(";
    for (int i = 0; i < 20000; ++i)
        big += "p" + QByteArray::number(i) + ", ";
    big += "last);";
    include(QStringLiteral("big.inc"), big);
    // The length is given because the data holds NUL bytes; this file adds no native.
    include(QStringLiteral("junk.inc"), QByteArray("\x00\xFF\xFE native\x00(\r\r\n)\x1A", 15));
    startWithScript("");

    EXPECT_EQ(natives(), QStringList{"Big"});
    type("Big(");
    window->completion().scpParams->activate();
    ASSERT_TRUE(window->completion().scpParams->isActive());
    EXPECT_EQ(window->completion().scpParams->hintItems().size(), 20001);
    // Even a very long hint stays at most 4096 pixels wide.
    EXPECT_LE(window->completion().scpParams->popupWindow()->width(), 4096);
    // Grabbing forces each popup to paint its huge or odd content.
    window->completion().scpParams->popupWindow()->grab();
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(window->completion().scpCode->isActive());
    window->completion().scpCode->popupWindow()->grab();
}

} // namespace
