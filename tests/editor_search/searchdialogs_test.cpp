// The Find and Replace dialogs and the replace confirmation, on their own.
#include "dlgConfirmReplace.h"
#include "dlgReplaceText.h"
#include "dlgSearchText.h"
#include "ui_dlgConfirmReplace.h"

#include "platform/dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Finds a combo box by its object name. It gives null when no child has that name or the child is
// not a combo box.
QComboBox *combo(QDialog &d, const char *name)
{
    return d.findChild<QComboBox *>(QString::fromLatin1(name));
}

// Joins the item texts with '|' so a whole drop-down list compares as one string: items a, b, c
// give "a|b|c", and an empty combo gives "".
QString entries(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out.join(QLatin1Char('|'));
}

// Builds a history of count entries, one per line with CRLF, which is the form the history setters
// take: numbered(3) is "e0\r\ne1\r\ne2".
QString numbered(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("e%1").arg(i);
    return out.join(QStringLiteral("\r\n"));
}

// Each row loads the same text and history into both the search box and the replace box, closes
// the dialog with OK or Cancel, then checks both drop-down lists and the history read back. The
// first row shows the list keeping all eleven entries while the read returns only ten: "new" and
// e0 to e8. An entry that differs only in case is replaced by the entered spelling. Empty text or
// Cancel leave everything unchanged.
TEST(SearchDialogs, HistoryOnClose)
{
    struct Row {
        const char *name;
        QString history;
        QString entered;
        bool ok;
        QString list;      // afterwards, '|'-joined
        QString read;      // the history read afterwards
    } rows[] = {
        {"new text on top, the oldest drops out of the read", numbered(10), "new", true,
         "new|" + numbered(10).replace(QStringLiteral("\r\n"), QStringLiteral("|")),
         "new\r\n" + numbered(9)},
        {"same but for case: the entered form moves up", "word\r\nother", "WORD", true, "WORD|other", "WORD\r\nother"},
        {"already first", "word\r\nother", "word", true, "word|other", "word\r\nother"},
        {"an older entry moves up", "a\r\nb\r\nc", "c", true, "c|a|b", "c\r\na\r\nb"},
        {"empty text", "a\r\nb", "", true, "a|b", "a\r\nb"},
        {"cancelled", "a\r\nb", "new", false, "a|b", "a\r\nb"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh dialog for each row, so no history carries over from the row before.
        TTextReplaceDialog d;
        d.setSearchText(r.entered);
        d.setSearchTextHistory(r.history);
        d.setReplaceText(r.entered);
        d.setReplaceTextHistory(r.history);
        EXPECT_EQ(d.SearchText(), r.entered);   // the history leaves the edit text alone
        // Shown first so the click closes an open dialog and sets result() to mrOk or mrCancel.
        d.show();
        d.findChild<QPushButton *>(QString::fromLatin1(r.ok ? "btnOK" : "btnCancel"))->click();
        EXPECT_EQ(d.result(), r.ok ? platform::mrOk : platform::mrCancel);
        for (const char *name : {"cbSearchText", "cbReplaceText"})
            EXPECT_EQ(entries(combo(d, name)), r.list) << name;
        EXPECT_EQ(d.SearchTextHistory(), r.read);
        EXPECT_EQ(d.ReplaceTextHistory(), r.read);
        EXPECT_EQ(d.SearchText(), r.entered);
    }
}

// A line ends at \n, at \r\n or at a lone \r. A final line break adds no empty entry, an empty
// text gives an empty list, and a blank line between two entries stays as an empty entry ("a||b").
TEST(SearchDialogs, HistoryWriteSplitsLines)
{
    struct Row {
        QString text;
        QString list;
    } rows[] = {
        {"a\nb\r\nc\rd\r\n", "a|b|c|d"},
        {"", ""},
        {"one", "one"},
        {"a\r\n\r\nb", "a||b"},
    };
    // One dialog serves every row, so each row also shows that a write drops the entries left by
    // the row before.
    TTextSearchDialog d;
    for (const Row &r : rows) {
        d.setSearchTextHistory(r.text);
        EXPECT_EQ(entries(combo(d, "cbSearchText")), r.list) << r.text.toStdString();
    }
    // An empty history written reads back as empty.
    d.setSearchTextHistory(QString());
    EXPECT_EQ(d.SearchTextHistory(), QString());
}

// Checks window sizes, each control's geometry and caption, what assistive technology reads, and
// the tab order. The Replace dialog is the Find form with a replace row added. It is 30 pixels
// taller, and each control below the search row moves down 30: the groups go from top 40 to 70 and
// the buttons from 149 to 179. Controls inside the groups keep their offsets.
TEST(SearchDialogs, FormsAsDesigned)
{
    struct Control {
        const char *name;
        QRect find;        // in the Find dialog
        int replaceTop;    // its top in the Replace dialog; -1: not there
        const char *caption;
    } controls[] = {
        {"Label1", {8, 12, 52, 13}, 12, "&Search for:"},
        {"cbSearchText", {96, 8, 228, 21}, 8, ""},
        {"gbSearchOptions", {8, 40, 154, 127}, 70, "Options"},
        {"cbSearchCaseSensitive", {8, 17, 140, 17}, 17, "C&ase sensitivity"},
        {"cbSearchWholeWords", {8, 39, 140, 17}, 39, "&Whole words only"},
        {"cbSearchFromCursor", {8, 61, 140, 17}, 61, "Search from &caret"},
        {"cbSearchSelectedOnly", {8, 83, 140, 17}, 83, "&Selected text only"},
        {"cbRegularExpression", {8, 104, 140, 17}, 104, "&Regular expression"},
        {"rgSearchDirection", {170, 40, 154, 65}, 70, "Direction"},
        {"rgSearchDirectionItem0", {8, 18, 138, 17}, 18, "&Forward"},
        {"rgSearchDirectionItem1", {8, 40, 138, 17}, 40, "&Backward"},
        {"btnOK", {170, 149, 75, 23}, 179, "OK"},
        {"btnCancel", {249, 149, 75, 23}, 179, "Cancel"},
    };
    TTextSearchDialog find;
    TTextReplaceDialog replace;
    EXPECT_EQ(find.windowTitle(), QStringLiteral("Search Text"));
    EXPECT_EQ(replace.windowTitle(), QStringLiteral("Replace text"));
    EXPECT_EQ(find.objectName(), QStringLiteral("TextSearchDialog"));
    EXPECT_EQ(replace.objectName(), QStringLiteral("TextReplaceDialog"));
    EXPECT_EQ(find.size(), QSize(332, 180));
    EXPECT_EQ(replace.size(), QSize(332, 210));
    EXPECT_EQ(find.pos(), QPoint(132, 168));
    // Reads the visible caption: the text of labels and of buttons (check and radio boxes
    // included), the title of group boxes, and the current edit text of combo boxes. Every control
    // in the table is one of these four kinds.
    auto caption = [](QWidget *w) {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            return g->title();
        return qobject_cast<QComboBox *>(w)->currentText();
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        QWidget *inFind = find.findChild<QWidget *>(QString::fromLatin1(c.name));
        QWidget *inReplace = replace.findChild<QWidget *>(QString::fromLatin1(c.name));
        // ASSERT ends the test here, since the lines below dereference both pointers.
        ASSERT_TRUE(inFind && inReplace);
        if (qobject_cast<QLabel *>(inFind)) {   // sized to its caption
            EXPECT_EQ(inFind->pos(), c.find.topLeft());
            EXPECT_EQ(inReplace->pos(), QPoint(c.find.left(), c.replaceTop));
        } else {
            EXPECT_EQ(inFind->geometry(), c.find);
            // The Replace rectangle is the Find one with only its top moved to replaceTop.
            EXPECT_EQ(inReplace->geometry(), QRect(c.find.left(), c.replaceTop, c.find.width(), c.find.height()));
        }
        EXPECT_EQ(caption(inFind), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(replace.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("&Replace with:"));
    // Assistive technology reads the captions as shown, without their accelerator marks.
    const std::pair<QDialog *, const char *> read[] = {{&find, "Label1"}, {&replace, "Label1"}, {&replace, "Label2"},
                                                       {&find, "cbSearchCaseSensitive"}, {&find, "rgSearchDirectionItem1"}};
    // The accessible name must equal the shown caption with every '&' removed, so "&Search for:"
    // is read as "Search for:".
    for (const auto &[dialog, name] : read) {
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(
            dialog->findChild<QWidget *>(QString::fromLatin1(name)));
        ASSERT_TRUE(control) << name;
        const QString text = control->text(QAccessible::Name);
        EXPECT_FALSE(text.contains(QLatin1Char('&'))) << name << ": " << text.toStdString();
        EXPECT_EQ(text, caption(dialog->findChild<QWidget *>(QString::fromLatin1(name))).remove(QLatin1Char('&')));
    }
    // The replace row sits 29 pixels below the search row: the combo at 37 against 8, the label at
    // 41 against 12.
    EXPECT_EQ(replace.findChild<QWidget *>(QStringLiteral("cbReplaceText"))->geometry(), QRect(96, 37, 228, 21));
    EXPECT_EQ(replace.findChild<QWidget *>(QStringLiteral("Label2"))->pos(), QPoint(8, 41));
    // A new dialog searches forward, and OK is the default button, so Enter confirms.
    EXPECT_FALSE(find.SearchBackwards());
    EXPECT_TRUE(find.findChild<QPushButton *>(QStringLiteral("btnOK"))->isDefault());

    // Tab order: the Replace dialog puts its replace box second.
    auto order = [](QDialog &d) {
        QStringList names;
        QWidget *w = d.findChild<QWidget *>(QStringLiteral("cbSearchText"));
        for (QWidget *start = w; w && names.size() < 20;) {
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
                names << w->objectName();
            w = w->nextInFocusChain();
            if (w == start)
                break;
        }
        return names.join(QLatin1Char(' ')).toStdString();
    };
    // Everything after the text boxes comes in the same order in both dialogs: the five check
    // boxes, both direction buttons, then OK and Cancel.
    const QString rest = QStringLiteral("cbSearchCaseSensitive cbSearchWholeWords cbSearchFromCursor "
                                        "cbSearchSelectedOnly cbRegularExpression rgSearchDirectionItem0 "
                                        "rgSearchDirectionItem1 btnOK btnCancel");
    EXPECT_EQ(order(find), ("cbSearchText " + rest).toStdString());
    EXPECT_EQ(order(replace), ("cbSearchText cbReplaceText " + rest).toStdString());
}

// The properties live in the widgets. Each setter checks its radio or check box, and ticking the
// regular-expression box directly changes SearchRegularExpression() with no setter called.
TEST(SearchDialogs, PropertiesGoThroughTheControls)
{
    TTextReplaceDialog d;
    d.setSearchBackwards(true);
    d.setSearchCaseSensitive(true);
    d.setSearchWholeWords(true);
    d.setSearchFromCursor(true);
    d.setSearchSelectedOnly(true);
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("rgSearchDirectionItem1"))->isChecked());
    for (const char *name : {"cbSearchCaseSensitive", "cbSearchWholeWords", "cbSearchFromCursor", "cbSearchSelectedOnly"})
        EXPECT_TRUE(d.findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked()) << name;
    EXPECT_FALSE(d.SearchRegularExpression());
    d.findChild<QCheckBox *>(QStringLiteral("cbRegularExpression"))->setChecked(true);
    EXPECT_TRUE(d.SearchRegularExpression());
    d.setSearchBackwards(false);
    EXPECT_FALSE(d.SearchBackwards());
}

// The rows show that the rect is left, top, right, bottom. Across, the dialog starts at the
// match's x and is moved left to end at the window's right edge. When the window is narrower than
// the 328-pixel dialog, it is centred instead: 100 + (300 − 328)/2 = 86. There is no left limit.
// Down, it goes 4 pixels below the line (y2 + 4) while y2 is at most the window's two-thirds mark;
// otherwise it goes above (y1 − 98 − 4).
TEST(ConfirmReplace, Placement)
{
    const QSize dialog(328, 98);
    struct Row {
        const char *name;
        TRect rect;
        int x, y1, y2;
        QPoint expected;
    } rows[] = {
        {"narrow window: centred", {100, 0, 400, 600}, 350, 10, 26, {86, 30}},
        {"odd difference rounds down", {100, 0, 401, 600}, 350, 10, 26, {87, 30}},
        {"exactly as wide: centred", {100, 0, 428, 600}, 350, 10, 26, {100, 30}},
        {"at the match", {0, 0, 800, 600}, 100, 10, 26, {100, 30}},
        {"right edge meets the window's", {0, 0, 800, 600}, 600, 10, 26, {472, 30}},
        {"just fits", {0, 0, 800, 600}, 472, 10, 26, {472, 30}},
        {"no left limit", {0, 0, 800, 600}, -50, 10, 26, {-50, 30}},
        {"on the two-thirds mark: below", {0, 0, 800, 600}, 0, 384, 400, {0, 404}},
        {"past it: above", {0, 0, 800, 600}, 0, 385, 401, {0, 283}},
        {"two thirds rounded up", {0, 10, 800, 14}, 0, 0, 13, {0, 17}},
        {"two thirds rounded up, past", {0, 10, 800, 14}, 0, 0, 14, {0, -102}},
        {"two thirds rounded down", {0, 10, 800, 12}, 0, 0, 11, {0, 15}},
        {"screen offsets", {1000, 500, 1800, 1100}, 1200, 900, 916, {1200, 798}},
    };
    // Worked rows: for a 600-high window the mark is 400, so y2 401 gives 385 − 102 = 283. For
    // "screen offsets" the mark is 500 + 400 = 900, and y2 916 gives 798. For heights 4 and 2 the
    // mark lands at 13 and 11.
    for (const Row &r : rows)
        EXPECT_EQ(TConfirmReplaceDialog::placement(r.rect, r.x, r.y1, r.y2, dialog), r.expected) << r.name;
}

// Checks the form: title, size, icon and captions. Then it checks that Prepare quotes the match
// text literally, keeping "%1" and the inner quote, and places the dialog as the "at the match"
// row does. Last, it checks that each button and accelerator key closes the dialog with its own
// result.
TEST(ConfirmReplace, PrepareAsksAndPlaces)
{
    auto *d = new TConfirmReplaceDialog;
    // The global points at this dialog; once the dialog is deleted it must read null.
    ConfirmReplaceDialog = d;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Confirm replace"));
    EXPECT_EQ(d->size(), QSize(328, 98));
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->form()->Image1->pixmap().isNull());
    const std::pair<QPushButton *, const char *> buttons[] = {{d->form()->btnReplace, "&Yes"},
                                                              {d->form()->btnSkip, "&No"},
                                                              {d->form()->btnCancel, "Cancel"},
                                                              {d->form()->btnReplaceAll, "Yes to &all"}};
    for (const auto &[button, caption] : buttons)
        EXPECT_EQ(button->text(), QString::fromLatin1(caption));
    EXPECT_TRUE(d->form()->btnReplace->isDefault());

    d->Prepare({0, 0, 800, 600}, 100, 10, 26, QStringLiteral("a%1\"b"));
    EXPECT_EQ(d->form()->lblConfirmation->text(), QStringLiteral("Replace this occurence of \"a%1\"b\"?"));
    // 100 is the match's x, and 30 is y2 26 plus the 4-pixel gap.
    EXPECT_EQ(d->frameGeometry().topLeft(), QPoint(100, 30));

    struct Answer {
        QPushButton *button;
        int result;
    } answers[] = {{d->form()->btnReplace, platform::mrYes}, {d->form()->btnSkip, platform::mrNo},
                   {d->form()->btnCancel, platform::mrCancel}, {d->form()->btnReplaceAll, platform::mrYesToAll}};
    for (const Answer &a : answers) {
        // Reopened each time, since every click closes it.
        d->show();
        a.button->click();
        EXPECT_EQ(d->result(), a.result);
        EXPECT_FALSE(d->isVisible());
    }

    // The buttons' letters answer alone, with Alt, and typed as capitals; other keys do not.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;   // mrNone: the dialog stays open
    } keys[] = {
        {Qt::Key_Y, Qt::NoModifier, platform::mrYes},       {Qt::Key_N, Qt::NoModifier, platform::mrNo},
        {Qt::Key_A, Qt::NoModifier, platform::mrYesToAll},  {Qt::Key_Y, Qt::AltModifier, platform::mrYes},
        {Qt::Key_N, Qt::ShiftModifier, platform::mrNo},     {Qt::Key_Escape, Qt::NoModifier, platform::mrCancel},
        {Qt::Key_C, Qt::NoModifier, platform::mrNone},      {Qt::Key_Y, Qt::ControlModifier, platform::mrNone},
    };
    for (const Key &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        // Reset, so a key that answers nothing reads mrNone and not the previous row's result.
        d->setResult(platform::mrNone);
        d->show();
        // Keys reach the dialog through the button that has the focus.
        QTest::keyClick(d->form()->btnSkip, k.key, k.modifiers);
        // C answers nothing, and the Cancel caption marks no letter; Escape is what cancels.
        // Ctrl+Y also leaves the dialog open.
        EXPECT_EQ(d->result(), k.result);
        EXPECT_EQ(d->isVisible(), k.result == platform::mrNone);
        d->hide();
    }
    delete d;
    EXPECT_EQ(ConfirmReplaceDialog, nullptr);
}

TEST(ConfirmReplace, AFreshDialogStandsClearOfTheLineAboveIt)
{
    // The frame of a dialog never shown yet is not known; it must still not cover the line.
    QWidget owner;
    // The owner sits at 100,100, so Prepare's rect is in screen terms. Its mark is 100 + 400 =
    // 500, and y2 616 lies past it, so the dialog goes above the line at y1 600.
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    QApplication::setActiveWindow(&owner);
    auto *d = new TConfirmReplaceDialog;
    d->Prepare({100, 100, 900, 700}, 200, 600, 616, QStringLiteral("x"));
    d->show();
    // Top plus height covers the whole frame, title bar included, so the frame must end 4 pixels
    // above the line.
    EXPECT_EQ(d->frameGeometry().top() + d->frameGeometry().height() + 4, 600);
    EXPECT_EQ(d->frameGeometry().left(), 200);
    delete d;
}

} // namespace
