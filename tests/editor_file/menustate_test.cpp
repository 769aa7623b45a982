// Which File, Edit and Build items act, by menu and by shortcut, and the edit commands.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <functional>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QLayout>

namespace {

class MenuStateTest : public EditorFixture {
protected:
    // This test class reaches the form through window->form().
    Ui::TfmMain *ui() const { return window->form(); }

    // These items must be enabled only while a file or new text is open, as
    // ItemsFollowWhetherAFileIsOpen checks.
    QList<QAction *> fileBound() const
    {
        return {ui()->miClose, ui()->miSave, ui()->miSaveAs, ui()->miUndo, ui()->miCut, ui()->miCopy,
                ui()->miPaste, ui()->miDelete, ui()->miFind, ui()->miFindNext, ui()->miFindPrev,
                ui()->miReplace, ui()->miGoto, ui()->miSelectAll, ui()->miCompile, ui()->miCompileRun};
    }
    // These items must stay enabled in every state.
    QList<QAction *> alwaysOn() const
    {
        return {ui()->miNew, ui()->miOpen, ui()->miExit, ui()->miRunOptions, ui()->miFont,
                ui()->miShowFunctionList, ui()->miAssoc, ui()->miHelpTopics, ui()->miAbout};
    }
    // The popup's items follow the same rule as the file-bound items.
    QList<QAction *> popupItems() const
    {
        return {ui()->piUndo, ui()->piCut, ui()->piCopy, ui()->piPaste, ui()->piDelete, ui()->piSelectAll};
    }

    // Each menu is shown once and hidden again, so any work done when a menu opens has run before
    // item states are checked. ShortcutsFollowTheSameTest relies on no menu having been opened.
    void openMenus()
    {
        for (QMenu *menu : {ui()->miFile, ui()->miEdit, ui()->miBuild}) {
            menu->popup(QPoint(0, 0));
            menu->hide();
        }
    }

    // Shortcuts only reach an active window, so the window is shown and waited for.
    TfmMain &startShown()
    {
        TfmMain &w = start();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

TEST_F(MenuStateTest, SeparatorsAreBareLines)
{
    TfmMain &w = start();
    w.pmMainPopup();
    const QList<QMenu *> menus = w.findChildren<QMenu *>();
    // At least 6 menus: File, Edit, Build, Options, Help and the popup.
    ASSERT_GE(menus.size(), 6);   // File, Edit, Build, Options, Help and the popup
    int separators = 0;
    for (QMenu *menu : menus)
        for (QAction *a : menu->actions())
            if (a->isSeparator()) {
                ++separators;
                // Styles draw a separator's text beside its line.
                EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString() << " in "
                                                 << menu->objectName().toStdString();
            }
    // Nine separators across all menus, matching N1 to N9 below.
    EXPECT_EQ(separators, 9);
    // The toolbar's three gaps are separator actions as well and must carry no text either.
    for (QAction *a : {ui()->N1, ui()->N2, ui()->N3, ui()->N4, ui()->N5, ui()->N6, ui()->N7, ui()->N8, ui()->N9,
                       ui()->tbSpace1, ui()->ToolButton5, ui()->tbSpace2})
        EXPECT_TRUE(a->isSeparator() && a->text().isEmpty()) << a->objectName().toStdString();
}

TEST_F(MenuStateTest, OpenPopupMenuIsFoundByAssistiveTechnology)
{
    TfmMain &w = start();
    w.show();
    w.miNewClick();
    auto *popup = w.findChild<QMenu *>(QStringLiteral("pmMain"));
    ASSERT_TRUE(popup);
    // Top-level popups appear as children of the application's accessible interface.
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    auto listedMenus = [&] {
        QStringList found;
        for (int i = 0; i < app->childCount(); ++i) {
            QAccessibleInterface *child = app->child(i);
            // Only PopupMenu children count. Each must also report the index and parent it was
            // found under, or a screen reader walking the tree would lose it.
            if (!child || child->role() != QAccessible::PopupMenu)
                continue;
            EXPECT_EQ(app->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), app);
            QStringList items;
            for (int k = 0; k < child->childCount(); ++k)
                if (child->child(k)->role() == QAccessible::MenuItem)
                    items << child->child(k)->text(QAccessible::Name);
            found << items.join(QLatin1Char('|'));
        }
        return found;
    };
    // Before it is shown, the popup must not be listed.
    EXPECT_TRUE(listedMenus().isEmpty());
    popup->popup(ui()->moCode->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // The one open popup is listed, its item names joined by '|'.
    EXPECT_EQ(listedMenus(), QStringList{QStringLiteral("Undo|Cut|Copy|Paste|Delete|Select All")});
    // A menu bar's menus are reached through their items, not listed again.
    popup->hide();
    ui()->miFile->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui()->miFile));
    // A menu-bar menu shown on its own is still not listed as a top-level popup.
    EXPECT_TRUE(listedMenus().isEmpty());
    ui()->miFile->hide();
}

TEST_F(MenuStateTest, ToolbarGapsAreSixEightSix)
{
    TfmMain &w = start();
    w.show();
    // The three gaps are 6, 8 and 6 pixels wide.
    const std::pair<QAction *, int> gaps[] = {{ui()->tbSpace1, 6}, {ui()->ToolButton5, 8}, {ui()->tbSpace2, 6}};
    for (const auto &[separator, width] : gaps) {
        QWidget *drawn = ui()->tbMain->widgetForAction(separator);
        ASSERT_TRUE(drawn) << separator->objectName().toStdString();
        EXPECT_EQ(drawn->width(), width) << separator->objectName().toStdString();
    }
    // One button per command and nothing else: a reader lists every child of the bar.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(ui()->tbMain);
    QStringList buttons;
    // Both button roles are accepted; separators and any other children must not appear in the
    // list.
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->role() == QAccessible::PushButton || bar->child(i)->role() == QAccessible::Button)
            buttons << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(buttons.join(QLatin1Char('|')),
              QStringLiteral("New|Open|Save|Find|Find Next|Find Prev|Replace|Compile|Compile/Run|Help Topics"));
    // The gap is what lies between the buttons on either side.
    auto button = [&](QAction *a) { return ui()->tbMain->widgetForAction(a)->geometry(); };
    // right() is left + width - 1, hence the -1. The gap equals the 8-pixel separator plus layout
    // spacing on both sides; with a spacing of 2 that is 8 + 4 = 12.
    EXPECT_EQ(button(ui()->tbCompile).left() - button(ui()->tbReplace).right() - 1,
              ui()->tbMain->widgetForAction(ui()->ToolButton5)->width() + 2 * ui()->tbMain->layout()->spacing());
}

TEST_F(MenuStateTest, ItemsFollowWhetherAFileIsOpen)
{
    TfmMain &w = start();
    const QString script = writeFile(QStringLiteral("a.pwn"), "main() {}\r\n");
    // The states run in order, and each builds on the one before: Close closes the new text, then
    // Open opens the script.
    struct Case { const char *state; std::function<void()> enter; bool open; };
    const Case cases[] = {
        {"no file", [] {}, false},
        {"new text", [&] { w.miNewClick(); }, true},
        {"closed", [&] { w.miCloseClick(); }, false},
        {"file open", [&] { dialogs.fileAnswers.push_back(script); w.miOpenClick(); }, true},
    };
    for (const Case &c : cases) {
        c.enter();
        // Menus and popup are opened before each check, so the items reflect the state just
        // entered.
        openMenus();
        w.pmMainPopup();
        for (QAction *a : fileBound() + popupItems())
            EXPECT_EQ(a->isEnabled(), c.open) << c.state << " " << a->objectName().toStdString();
        for (QAction *a : alwaysOn())
            EXPECT_TRUE(a->isEnabled()) << c.state << " " << a->objectName().toStdString();
    }
}

TEST_F(MenuStateTest, ShortcutsFollowTheSameTest)
{
    TfmMain &w = startShown();
    // Count what the shortcuts trigger without running the commands themselves.
    std::vector<std::pair<QKeySequence, std::unique_ptr<QSignalSpy>>> spies;
    for (QAction *a : fileBound() + alwaysOn()) {
        // Cutting the window's connections lets a shortcut fire triggered without running its
        // command, so no dialog opens and the state stays as it is.
        QObject::disconnect(a, nullptr, &w, nullptr);
        if (!a->shortcut().isEmpty())
            spies.emplace_back(a->shortcut(), std::make_unique<QSignalSpy>(a, &QAction::triggered));
    }
    // These shortcuts must act only while a file or text is open. Every other shortcut among the
    // spies must act in every state.
    const QList<QKeySequence> bound = {QKeySequence(QStringLiteral("Ctrl+S")), QKeySequence(QStringLiteral("Ctrl+F")),
                                       QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_F4),
                                       QKeySequence(QStringLiteral("Ctrl+H")), QKeySequence(QStringLiteral("Ctrl+G")),
                                       QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(Qt::Key_F5),
                                       QKeySequence(Qt::Key_F6)};
    const auto press = [&](QWidget *target) {
        for (auto &[key, spy] : spies) {
            // The spy is cleared before its own key is sent, so its count belongs to that key
            // alone.
            spy->clear();
            QTest::keySequence(target, key);
        }
    };
    const auto check = [&](bool open, const char *state) {
        for (auto &[key, spy] : spies) {
            const bool acts = open || !bound.contains(key);
            EXPECT_EQ(spy->count(), acts ? 1 : 0) << state << " " << key.toString().toStdString();
        }
    };

    // Right after start no menu has been opened: every item is still enabled.
    press(&w);
    // Items are still enabled here because no menu has been opened. The bound shortcuts must still
    // not fire, so shortcuts apply the open-file test themselves.
    check(false, "no file");

    w.miNewClick();
    ui()->moCode->setFocus();
    QTest::keyClicks(ui()->moCode, QStringLiteral("abc"));
    // Keys are sent to the editor as well, which must pass them on to the actions.
    press(ui()->moCode);
    check(true, "editor focused");
    EXPECT_EQ(ui()->moCode->text(), QStringLiteral("abc")) << "the editor ate a menu key";

    // No is queued for Close's question about the typed text.
    dialogs.messageAnswers.push_back(platform::mrNo);
    w.miCloseClick();
    ASSERT_TRUE(CurrentFile.isEmpty());
    press(&w);
    check(false, "after close");
}

TEST_F(MenuStateTest, EditCommands)
{
    TfmMain &w = start();
    struct Case {
        const char *name;
        // A plain function pointer picks the action from whichever form is current; the
        // capture-less lambdas below convert to it.
        QAction *(*item)(Ui::TfmMain *);
        bool select;            // "def" selected, else the caret after "abc"
        QString clipboard;
        QString text;           // afterwards
        QString clipboardAfter;
        bool modifies;
    };
    using U = Ui::TfmMain;
    const Case cases[] = {
        {"cut", [](U *u) { return u->miCut; }, true, QStringLiteral("c"), QStringLiteral("abc "), QStringLiteral("def"), true},
        {"cut, nothing selected", [](U *u) { return u->piCut; }, false, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("c"), false},
        {"copy", [](U *u) { return u->piCopy; }, true, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("def"), false},
        {"copy, nothing selected", [](U *u) { return u->miCopy; }, false, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("c"), false},
        {"paste over the selection", [](U *u) { return u->miPaste; }, true, QStringLiteral("XY"), QStringLiteral("abc XY"), QStringLiteral("XY"), true},
        {"paste at the caret", [](U *u) { return u->piPaste; }, false, QStringLiteral("XY"), QStringLiteral("abcXY def"), QStringLiteral("XY"), true},
        {"paste, empty clipboard", [](U *u) { return u->miPaste; }, true, QString(), QStringLiteral("abc def"), QString(), false},
        {"delete", [](U *u) { return u->piDelete; }, true, QStringLiteral("c"), QStringLiteral("abc "), QStringLiteral("c"), true},
        {"delete, nothing selected", [](U *u) { return u->miDelete; }, false, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("c"), false},
        {"undo, nothing to undo", [](U *u) { return u->miUndo; }, false, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("c"), false},
        {"select all", [](U *u) { return u->piSelectAll; }, false, QStringLiteral("c"), QStringLiteral("abc def"), QStringLiteral("c"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No answers the question New may ask about the previous case's changes.
        dialogs.messageAnswers = {platform::mrNo};
        w.miNewClick();
        ui()->moCode->loadFromFile(writeFile(QStringLiteral("menu.pwn"), "abc def"));   // no undo step, not modified
        if (c.select)
            ui()->moCode->setSelection(0, 4, 0, 7);
        else
            ui()->moCode->setCursorPosition(0, 3);
        // An empty clipboard case clears it, so paste has nothing to insert.
        if (c.clipboard.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(c.clipboard);
        c.item(ui())->trigger();
        EXPECT_EQ(ui()->moCode->text(), c.text);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
        // Modified and the Save button move only when the text changed: a cut with nothing
        // selected leaves both off.
        EXPECT_EQ(Modified, c.modifies);
        EXPECT_EQ(ui()->tbSave->isEnabled(), c.modifies);
    }
    // The last case was Select All, so the whole line is still selected.
    EXPECT_EQ(ui()->moCode->selectedText(), QStringLiteral("abc def"));

    // Undo of a typed edit.
    w.miNewClick();
    QTest::keyClicks(ui()->moCode, QStringLiteral("typed"));
    // The status is cleared so the check below shows that undo sets no status text.
    SetStatus(QString());
    w.SetFileOpenState(true);
    ui()->piUndo->trigger();
    EXPECT_TRUE(ui()->moCode->text().isEmpty());
    // Undoing back to an empty text still counts as a change.
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(ui()->tbSave->isEnabled());
    EXPECT_TRUE(w.statusPanel(0)->text().isEmpty());

    // Select All on an empty text selects nothing.
    ui()->miSelectAll->trigger();
    // With no text there is nothing to select, so no selection results.
    EXPECT_FALSE(ui()->moCode->hasSelectedText());
}

} // namespace
