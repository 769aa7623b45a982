// The window of the companion tool: start state, tabs, the two view buttons,
// the interiors list and the colour chart.

#include "toolfixture.h"

#include "tool/logic/collation.h"
#include "toolapp.h"

#include <QAccessible>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>
#include <random>

namespace {

// The rows of the interiors list in the order the list shows them.
const char16_t *const InteriorRows[48][7] = {
    {u"24/7 1", u"17", u"-25.884", u"-185.868", u"1003.549", u"Большой, L-образный, НЕТ ВЫХОДА", u""},
    {u"24/7 2", u"10", u"6.091", u"-29.271", u"1003.549", u"Большой, НЕТ ВЫХОДА", u""},
    {u"24/7 3", u"18", u"-30.946", u"-89.609", u"1003.549", u"Средний, квадратный", u"Creek, LV"},
    {u"24/7 4", u"16", u"-25.132", u"-139.066", u"1003.549", u"Средний, квадратный, НЕТ ВЫХОДА", u""},
    {u"24/7 5", u"4", u"-27.312", u"-29.277", u"1003.549", u"Маленький, длинный", u"Mulholland"},
    {u"24/7 6", u"6", u"-26.691", u"-55.714", u"1003.549", u"Маленький, квадратный", u"Whetstone"},
    {u"Ammunation 1", u"1", u"286.148", u"-40.644", u"1001.569", u"", u"Ocean Flats, SF"},
    {u"Ammunation 2", u"4", u"286.801", u"-82.547", u"1001.539", u"", u"Palomino Creek, LV"},
    {u"Ammunation 3", u"6", u"296.919", u"-108.072", u"1001.569", u"", u"Angel Pine, SF"},
    {u"Ammunation 4", u"7", u"314.821", u"-141.431", u"999.662", u"2 лавки", u""},
    {u"Ammunation 5", u"6", u"316.524", u"-167.707", u"999.662", u"", u"El Quebrados, LV"},
    {u"Andromeda Cargo Hold", u"9", u"315.856", u"1024.496", u"1949.797", u"Интерьер в хвосте Андромеды", u"Миссия \"Stowaway\""},
    {u"Atrium", u"18", u"1726.18", u"-1641.0", u"20.23", u"", u"Миссия \"Just Business\""},
    {u"Big Smoke's Crack Palace", u"2", u"2567.52", u"-1294.59", u"1063.25", u"", u"Миссия \"End of the Line\""},
    {u"Bloodbowl Stadium", u"15", u"-1394.2", u"987.62", u"1023.96", u"", u"Миссия на арене \"Bloodbowl\""},
    {u"Burning Desire House", u"5", u"2338.32", u"-1180.61", u"1027.98", u"Текстуры частично не наложены", u"Миссия \"Burning Desire\""},
    {u"Colonel Furhberger's", u"8", u"2807.63", u"-1170.15", u"1025.57", u"Дом, который вы обворовываете на миссии", u"Миссия \"Home Invasion\""},
    {u"Driving School", u"5", u"-2029.88", u"-115.44", u"1035.17", u"", u"Doherty, SF"},
    {u"Francis Intn'l Airport", u"14", u"-1827.147", u"7.207", u"1061.143", u"Аэропорт в начале игры", u"Первая Кат-сцена"},
    {u"Golden Bed Motel Room", u"9", u"2251.85", u"-1138.16", u"1050.63", u"Сейвхаус 3-ей группы", u""},
    {u"Hashbury House", u"10", u"2260.76", u"-1210.45", u"1049.02", u"Сейвхаус 4-ой группы", u"Hashburry, SF"},
    {u"House 1", u"3", u"235.509", u"1189.169", u"1080.339", u"Большой, 3 спальни", u""},
    {u"House 2", u"2", u"225.756", u"1240.0", u"1082.149", u"Средний, 1 спальня", u""},
    {u"House 3", u"1", u"223.044", u"1289.259", u"1082.199", u"Маленький, 1 спальня", u""},
    {u"House 4", u"7", u"225.630", u"1022.479", u"1084.069", u"Очень большой, 4 спальни", u""},
    {u"House 5", u"15", u"295.139", u"1474.469", u"1080.519", u"Маленький, 2 спальни", u""},
    {u"House 6", u"15", u"328.493", u"1480.589", u"1084.449", u"Маленький, 2 спальни", u""},
    {u"House 7", u"15", u"385.803", u"1471.769", u"1080.209", u"Маленький, 1 спальня, нет ванной комнаты", u""},
    {u"Jefferson Motel", u"15", u"2220.26", u"-1148.01", u"1025.8", u"Большой мотель с множеством комнат", u"Jefferson, LS"},
    {u"Jizzy's", u"3", u"-2637.69", u"1404.24", u"906.46", u"", u"Миссия \"Ice Cold Killa\""},
    {u"Johnson's House", u"3", u"2496.65", u"-1696.55", u"1014.74", u"", u"Ganton, LS"},
    {u"Kickstart Stadium", u"14", u"-1410.72", u"1591.16", u"1052.53", u"", u"Миссия на арене \"Kickstart\""},
    {u"Liberty City", u"1", u"-750.8", u"491.0", u"1371.7", u"Часть Либерти Сити", u"Миссия \"Saint Mark's Bistro\""},
    {u"Los Santos Airport", u"14", u"-1870.8", u"59.81", u"1056.25", u"Только крыша обладает коллизией", u"Начальная Кат-сцена"},
    {u"Madd Dogg's Mansion", u"5", u"1299.14", u"-794.77", u"1084.0", u"", u"Mulholland, LS"},
    {u"RC Battlefield", u"10", u"-1079.99", u"1061.58", u"1343.04", u"", u"Миссия \"New Model Army\""},
    {u"Red Bed Motel Room", u"10", u"2262.83", u"-1137.71", u"1050.63", u"Сейвхаус 4-ой группы", u""},
    {u"Ryder's House", u"2", u"2451.77", u"-1699.8", u"1013.51", u"Некоторые объекты не обладают коллизией", u"Кат-сцены"},
    {u"San Fierro Garage", u"1", u"-2042.42", u"178.59", u"28.84", u"При заходе в интерьер камера остаётся снаружи", u"Кат-сцены"},
    {u"SF Police Department", u"10", u"246.40", u"110.84", u"1003.22", u"Не использован", u""},
    {u"Shamal Cabin", u"1", u"2.384", u"33.103", u"1199.849", u"Интерьер Shamal'я", u"Миссия \"Свободное падение\""},
    {u"Sweet's House", u"1", u"2535.83", u"-1674.32", u"1015.5", u"Некоторые объекты не имеют коллизии", u"Кат-сцены"},
    {u"Tattoos", u"16", u"-203.08", u"-24.166", u"1002.273", u"", u"Idlewood, LS"},
    {u"The Welcome Pump", u"1", u"681.66", u"-453.32", u"-25.61", u"Место, где вы встретили Каталину", u"Кат-сцены"},
    {u"Unused Safehouse", u"12", u"2324.33", u"-1144.79", u"1050.71", u"Не использован", u""},
    {u"Verdant Bluffs Safehouse", u"8", u"2365.42", u"-1131.85", u"1050.88", u"", u"Verdant Bluffs, LV"},
    {u"Woozie's Apartment", u"1", u"-2158.72", u"641.29", u"1052.38", u"", u"San Fierro"},
    {u"Zero's RC Shop", u"6", u"-2240.0", u"131.0", u"1035.4", u"", u"Garcia, SF"},
};

// One flag per widget that the tabs and the two view buttons show or hide. visibility() fills it
// and expectVisibility() compares it in the same field order.
struct Visibility {
    bool tutorial, colors, interiors, groupBox1, groupBox2, addStaticPickup, createObj, author;
};

Visibility visibility(ToolWindow &t)
{
    // Each flag comes from the fixture's shown(), so a widget missing under its name fails the
    // lookup there.
    return {t.shown("Tutorial"), t.shown("Colors"), t.shown("Interiors"), t.shown("GroupBox1"),
            t.shown("GroupBox2"), t.shown("AddStaticPickup"), t.shown("CreateObj"), t.shown("Author")};
}

void expectVisibility(const Visibility &got, const Visibility &want, const char *when)
{
    // The trace names the moment, and each mismatch names its widget. One call reports every
    // differing widget instead of stopping at the first.
    SCOPED_TRACE(when);
    EXPECT_EQ(got.tutorial, want.tutorial) << "Tutorial";
    EXPECT_EQ(got.colors, want.colors) << "Colors";
    EXPECT_EQ(got.interiors, want.interiors) << "Interiors";
    EXPECT_EQ(got.groupBox1, want.groupBox1) << "GroupBox1";
    EXPECT_EQ(got.groupBox2, want.groupBox2) << "GroupBox2";
    EXPECT_EQ(got.addStaticPickup, want.addStaticPickup) << "AddStaticPickup";
    EXPECT_EQ(got.createObj, want.createObj) << "CreateObj";
    EXPECT_EQ(got.author, want.author) << "Author";
}

// TabColumns[i] is the state expected after tab i is chosen. Tab 0 shows the memo with both group
// boxes, and tabs 1 to 3 each show only AddStaticPickup, CreateObj or Author. The index must equal
// the tab index that chooseTab asserts.
const Visibility TabColumns[4] = {
    {true, false, false, true, true, false, false, false},
    {false, false, false, false, false, true, false, false},
    {false, false, false, false, false, false, true, false},
    {false, false, false, false, false, false, false, true},
};
// ChartShown and ListShown differ from TabColumns[0] only in which widget holds the memo's place;
// both group boxes stay visible.
const Visibility ChartShown = {false, true, false, true, true, false, false, false};
const Visibility ListShown = {false, false, true, true, true, false, false, false};

} // namespace

TEST_F(ToolWindow, OpensAsTheFirstTabWithItsCaptionAndFrame)
{
    // A data file holding one empty, closed section lets the window start without an error box,
    // which the last check of this test depends on.
    writeData("==SERVER==\n==========\n");
    open();
    EXPECT_EQ(form->objectName(), QStringLiteral("Form7"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillo Tool v.1.1"));
    EXPECT_EQ(form->size(), QSize(593, 465));
    // The window may be minimised but not maximised.
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(tabs()->tabIndex(), 0);
    EXPECT_EQ(tabs()->tabs(), (QStringList{QStringLiteral("Туториалы"), QStringLiteral("AddStaticPickup"),
                                           QStringLiteral("MTA:SA -> Corvane (Объекты)"), QStringLiteral("Автор")}));
    expectVisibility(visibility(*this), TabColumns[0], "at start");
    // The converter's warning stays hidden until a conversion shows it.
    for (const char *warning : {"Label14", "Label15"}) {
        auto *label = form->findChild<QLabel *>(QLatin1String(warning));
        ASSERT_NE(label, nullptr) << warning;
        // isVisibleTo(form) judges the labels against the form rather than the screen.
        EXPECT_FALSE(label->isVisibleTo(form.get())) << warning;
    }
    EXPECT_TRUE(memoText().isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolWindow, EachTabShowsItsColumnWhateverShowedBefore)
{
    writeData("==SERVER==\nbody\n==========\n");
    open();
    // The walk reaches every tab from several different predecessors and ends on tab 0, so the
    // Right key that follows must move to tab 1.
    const int walk[] = {1, 2, 3, 0, 3, 1, 0, 2, 0};
    for (int tab : walk) {
        chooseTab(tab);
        expectVisibility(visibility(*this), TabColumns[tab], qPrintable(QStringLiteral("tab %1").arg(tab)));
    }
    // The keyboard changes the tab as the mouse does.
    QTest::keyClick(tabs()->tabBar(), Qt::Key_Right);
    ASSERT_EQ(tabs()->tabIndex(), 1);
    expectVisibility(visibility(*this), TabColumns[1], "tab 1 by keyboard");
    // Tab 0 again, so the view buttons below are pressed on the memo's own tab.
    chooseTab(0);

    // Leaving the first tab with the chart or the list showing brings the memo back, text kept.
    click("Button8");
    // Button8 first puts text in the memo, so the later check proves that the chart and the tab
    // changes left that text alone.
    click("Button6");
    expectVisibility(visibility(*this), ChartShown, "after Colors");
    chooseTab(1);
    chooseTab(0);
    expectVisibility(visibility(*this), TabColumns[0], "back from tab 1");
    EXPECT_EQ(memoText(), QStringLiteral("body"));
    // The same round trip with the interiors list, this time through the last tab.
    click("Button7");
    chooseTab(3);
    chooseTab(0);
    expectVisibility(visibility(*this), TabColumns[0], "back from tab 3");
}

TEST_F(ToolWindow, ColorsAndInteriorsShareTheMemoPlace)
{
    writeData("==SERVER==\nbody\n==========\n");
    open();
    // A section is shown first, so the memo text can be checked after both views have covered it.
    click("Button8");
    click("Button6");
    expectVisibility(visibility(*this), ChartShown, "Colors");
    // Pressing the same view button again keeps its view rather than toggling back to the memo.
    click("Button6");
    expectVisibility(visibility(*this), ChartShown, "Colors again");
    click("Button7");
    expectVisibility(visibility(*this), ListShown, "Interiors");
    click("Button7");
    expectVisibility(visibility(*this), ListShown, "Interiors again");
    EXPECT_EQ(memoText(), QStringLiteral("body"));
    // Any section button hides either view again.
    click("Button1");
    // Button1 asks for ==WEAPONS==, which this data file lacks; the views still give way to the
    // memo.
    expectVisibility(visibility(*this), TabColumns[0], "a section after Interiors");
    click("Button6");
    click("Button8");
    expectVisibility(visibility(*this), TabColumns[0], "a section after Colors");
}

TEST_F(ToolWindow, InteriorsListsTheFortyEightRowsSortedByName)
{
    // An empty data file is enough, since the list and the chart do not depend on the sections.
    writeData("");
    open();
    auto *list = find<QTreeWidget>("Interiors");
    const QStringList captions = {QStringLiteral("Название"), QStringLiteral("ID"), QStringLiteral("X"),
                                  QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("Детали"),
                                  QStringLiteral("Местоположение")};
    // Expected column widths in pixels, in the same order as the captions.
    const int widths[] = {150, 30, 59, 59, 59, 250, 170};
    ASSERT_EQ(list->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(list->headerItem()->text(c), captions[c]);
        EXPECT_EQ(list->columnWidth(c), widths[c]);
    }
    // Rows are compared with InteriorRows position by position, so the test covers the sort order
    // as well as the content.
    ASSERT_EQ(list->topLevelItemCount(), 48);
    for (int r = 0; r < 48; ++r) {
        const QTreeWidgetItem *row = list->topLevelItem(r);
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(row->text(c), QString::fromUtf16(InteriorRows[r][c])) << "row " << r << " column " << c;
        // Every row must carry the editable flag.
        EXPECT_TRUE(row->flags() & Qt::ItemIsEditable);
    }
}

TEST(ToolCollation, SortsListCaptionsInTheFixedOrder)
{
    QStringList names;
    for (const auto &row : InteriorRows)
        names << QString::fromUtf16(row[0]);
    QStringList shuffled = names;
    // A fixed seed gives the same shuffle on every run. Sorting with captionLess must then restore
    // the table's order exactly, which checks captionLess against every one of the 48 names.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::stable_sort(shuffled.begin(), shuffled.end(), captionLess);
    EXPECT_EQ(shuffled, names);
    // Letter case comes after the letters themselves, unlike a plain code-unit comparison.
    EXPECT_TRUE(captionLess(QStringLiteral("San Fierro Garage"), QStringLiteral("SF Police Department")));
    EXPECT_TRUE(captionLess(QStringLiteral("RC Battlefield"), QStringLiteral("Red Bed Motel Room")));
}

TEST_F(ToolWindow, ColourChartIsTheDecodedPictureOfTheSwatches)
{
    writeData("");
    open();
    // The chart is read from the label's pixmap and must keep its exact size of 550 by 257.
    const QPixmap pixmap = find<QLabel>("Colors")->pixmap();
    ASSERT_EQ(pixmap.size(), QSize(550, 257));
    const QImage chart = pixmap.toImage();
    // A point inside each swatch, clear of its number and of the lines between swatches.
    const auto swatchPoint = [](int id) {
        // Ids run 20 to a row over 7 rows, and the point sits 4 pixels inside the top-left corner
        // of the cell. For id 86 that is column 6 and row 4: x = 6*550/20+4 = 169, and y =
        // 4*257/7+4 = 146+4 = 150, with the division in integers.
        const int col = id % 20, row = id / 20;
        return QPoint(col * 550 / 20 + 4, row * 257 / 7 + 4);
    };
    const struct {
        int id;
        QRgb colour;
    } samples[] = {
        {0, 0x000000}, {1, 0xF5F5F5}, {3, 0x840410}, {6, 0xD78E10}, {79, 0x0E316D},
        {86, 0x2E5B20}, {126, 0xEC6AAE},
        {127, 0xFFFFFF}, {139, 0xFFFFFF},
    };
    for (const auto &s : samples) {
        const QColor got = chart.pixelColor(swatchPoint(s.id));
        const QColor want(s.colour);
        // Each channel may be off by up to 12 from the listed colour and still pass.
        EXPECT_NEAR(got.red(), want.red(), 12) << "swatch " << s.id;
        EXPECT_NEAR(got.green(), want.green(), 12) << "swatch " << s.id;
        EXPECT_NEAR(got.blue(), want.blue(), 12) << "swatch " << s.id;
    }
}

TEST_F(ToolWindow, ShowsThePawnIconAndReportsItselfAsAWindow)
{
    // No data file is written here, so the start's error box is recorded but not checked.
    open();
    const QIcon icon = form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48})
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
    // Exactly three sizes, and each requested pixmap comes back at its full size, not scaled down.
    EXPECT_EQ(icon.availableSizes().size(), 3);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(accessible, nullptr);
    // The form reports itself to accessibility as a window, named by its title.
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Quillo Tool v.1.1"));
}

TEST(ToolTranslations, QtDialogsSpeakRussianWhateverTheLocale)
{
    // The tests run under the C locale; the tool asks for Russian by name.
    const std::unique_ptr<QTranslator> russian = loadQtRussian();
    // The message names the package that holds Qt's Russian translations.
    ASSERT_NE(russian, nullptr) << "qt6-translations-l10n is not installed";
    QCoreApplication::installTranslator(russian.get());
    // The guard removes the translator on any exit, including a failed ASSERT, so later tests in
    // the same process do not see Russian texts.
    const auto removeAfter = qScopeGuard([&] { QCoreApplication::removeTranslator(russian.get()); });

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // Mnemonic ampersands are stripped before comparing, since translations may place them
    // anywhere in a caption.
    const auto caption = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(QLatin1Char('&')); };
    EXPECT_EQ(caption(QMessageBox::Cancel), QStringLiteral("Отмена"));
    EXPECT_EQ(caption(QMessageBox::Yes), QStringLiteral("Да"));
    EXPECT_EQ(caption(QMessageBox::No), QStringLiteral("Нет"));

    QFileDialog dialog;
    // Qt's own widget dialog is forced, because only it has a lookInLabel child to inspect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    const QString text = lookIn->text();
    // Any Cyrillic character counts, so the check does not depend on the exact wording of the
    // translation.
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }))
        << text.toStdString();
}
