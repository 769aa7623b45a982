// What assistive technology reads of the completion list and the parameter hint.
#include "platform/completionproposal.h"
#include "platform/synedit.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::TSynCompletionProposal;

class PopupAccessibilityTest : public ::testing::Test {
protected:
    // The announcements (focus, renaming) need a platform bridge; they are tried
    // over AT-SPI. What a reader finds when it asks is tested here.
    void SetUp() override
    {
        editor.resize(400, 300);
        editor.show();
    }

    platform::TSynEdit editor;
};

TEST_F(PopupAccessibilityTest, CompletionRowsAreListItemsNamedByTheirPlainText)
{
    TSynCompletionProposal scp(&editor);
    scp.setOptions(platform::scoLimitToMatchedText | platform::scoUseInsertList | platform::scoUsePrettyText);
    for (int i = 0; i < 10; ++i) {
        const QString name = (i < 7 ? QStringLiteral("Set") : QStringLiteral("Get")) + QString::number(i);
        scp.ItemList() << QStringLiteral("native\\column{}\\style{+B}") + name + QStringLiteral("\\style{-B}(id)");
        scp.InsertList() << name;
    }
    scp.activate();
    ASSERT_TRUE(scp.isActive());

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(scp.popupWindow());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    // A screen reader finds the list among the program's windows.
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    bool listed = false;
    for (int i = 0; i < app->childCount(); ++i)
        listed = listed || app->child(i) == list;
    EXPECT_TRUE(listed);

    ASSERT_EQ(list->childCount(), 10);
    struct Row {
        int index;
        const char *name;
        bool selected, offscreen;
    } rows[] = {{0, "nativeSet0(id)", true, false}, {7, "nativeGet7(id)", false, false},
                {9, "nativeGet9(id)", false, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.index);
        QAccessibleInterface *row = list->child(r.index);
        ASSERT_TRUE(row && row->isValid());
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), QString::fromLatin1(r.name));
        EXPECT_EQ(bool(row->state().selected), r.selected);
        EXPECT_EQ(bool(row->state().offscreen), r.offscreen);
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), r.index);
        EXPECT_EQ(list->child(r.index), row);   // one interface per row
        if (!r.offscreen) {
            EXPECT_TRUE(list->rect().contains(row->rect())) << r.index;
            EXPECT_EQ(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
        }
    }
    EXPECT_EQ(list->focusChild(), list->child(0));

    // The focused row follows the selection.
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(list->focusChild(), list->child(2));
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);

    // Narrowing the list renames and drops rows; a row that went is no longer valid.
    QAccessibleInterface *last = list->child(9);
    QTest::keyClicks(&editor, QStringLiteral("G"));
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("nativeGet7(id)"));
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(list->focusChild(), list->child(0));
}

TEST_F(PopupAccessibilityTest, ParameterHintIsAToolTipNamedByItsText)
{
    TSynCompletionProposal hint(&editor);
    hint.setDefaultType(platform::ctParams);
    hint.ItemList() << QStringLiteral("\"playerid\",\"Float:x\"");
    hint.setCurrentIndex(1);
    hint.activate();
    ASSERT_TRUE(hint.isActive());
    QAccessibleInterface *tip = QAccessible::queryAccessibleInterface(hint.popupWindow());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->role(), QAccessible::ToolTip);
    EXPECT_EQ(tip->text(QAccessible::Name), QStringLiteral("playerid Float:x"));   // no bold marks

    hint.ItemList() = QStringList{QStringLiteral("\"id\",\"hp\"")};
    QTest::keyClicks(&editor, QStringLiteral("a"));   // the hint follows the caret and takes its new text
    EXPECT_EQ(tip->text(QAccessible::Name), QStringLiteral("id hp"));
    EXPECT_EQ(tip->childCount(), 0);
}

} // namespace
