// The second and third tabs: pickup lines from the chosen weapon and the edits,
// and "CreateObject(" lines converted from a chosen map file.

#include "toolfixture.h"
#include "support/testfiles.h"

#include "platform/core/memolimit.h"
#include "platform/linememo.h"
#include "tool/logic/pickup.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// One map object. Its leading "\n" puts each copy on a line of its own when the block is repeated.
const QByteArray WorkedBlock = "\n  <object name=\"o\">\n    <position>2411.9 -2098.9 12.6</position>\n"
                               "    <rotation>0.1 0.2 0.3</rotation>\n    <model>3095</model>\n  </object>\n";
// The expected conversion of WorkedBlock. The model comes first, then the position values as
// written. The rotation values follow in reverse order (0.3, 0.2, 0.1), each followed by
// "*(90/1.56)".
const QString WorkedLine = QStringLiteral(
    "CreateObject(3095, 2411.9, -2098.9, 12.6, 0.3*(90/1.56), 0.2*(90/1.56), 0.1*(90/1.56));");

class Generators : public ToolWindow {
protected:
    // Each test starts from an empty data file written before the window is opened.
    void SetUp() override
    {
        writeData("");
        open();
    }

    QString pickupLines() { return find<QPlainTextEdit>("Result_ASP")->toPlainText(); }
    QComboBox *weapon() { return find<QComboBox>("Weapon"); }
    // selectAll makes the typed text replace the whole field. An empty text needs Delete, because
    // keyClicks with nothing to type would leave the old text in place.
    void setEdit(const char *name, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(name);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QString writeMap(const QByteArray &bytes, const QString &name = QStringLiteral("race.map"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    // The path is queued before the click because the scripted dialog answers the open request
    // from the front of its queue.
    void choose(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        click("Button19");
    }
    QString objects() { return find<platform::LineMemo>("Objects")->text(); }
    QString count() { return find<QLabel>("Label10")->text(); }
    // Returns Label14's state and reports any moment when Label15 disagrees with it.
    bool warned()
    {
        const bool first = !find<QLabel>("Label14")->isHidden();
        EXPECT_EQ(first, !find<QLabel>("Label15")->isHidden()) << "the two warning labels go together";
        return first;
    }
};

} // namespace

TEST_F(Generators, ButtonBeforeAnyChoiceGivesModelZeroAndTheStartTexts)
{
    ASSERT_EQ(weapon()->count(), 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(weapon()->itemText(i), QString::fromUtf8(PickupModelTable[size_t(i)].text));
    // An index of -1 means no item is chosen, and Button5 then writes model 0.
    EXPECT_EQ(weapon()->currentIndex(), -1);
    EXPECT_TRUE(weapon()->currentText().isEmpty());
    click("Button5");
    EXPECT_EQ(pickupLines(), QStringLiteral("AddStaticPickup(0, 15, 0.0, 0.0, 0.0);"));
}

TEST_F(Generators, ChosenWeaponGivesItsModelAndUnmatchedTextKeepsIt)
{
    struct Case { int index; const char *line; };
    const Case cases[] = {
        {0, "AddStaticPickup(342, 15, 0.0, 0.0, 0.0);"},
        {10, "AddStaticPickup(372, 15, 0.0, 0.0, 0.0);"},
        {11, "AddStaticPickup(353, 15, 0.0, 0.0, 0.0);"},
    };
    // Button14 clears the result between presses, so each case compares a single line.
    for (const Case &c : cases) {
        weapon()->setCurrentIndex(c.index);
        click("Button14");
        click("Button5");
        EXPECT_EQ(pickupLines(), QString::fromUtf8(c.line)) << c.index;
    }
    // Text that matches no item leaves the model of the weapon chosen before.
    weapon()->lineEdit()->selectAll();
    QTest::keyClicks(weapon()->lineEdit(), QStringLiteral("zzz"));
    QTest::keyClick(weapon()->lineEdit(), Qt::Key_Return);
    click("Button14");
    click("Button5");
    EXPECT_EQ(pickupLines(), QStringLiteral("AddStaticPickup(353, 15, 0.0, 0.0, 0.0);"));
    EXPECT_EQ(weapon()->count(), 26);
}

// Edits are copied verbatim: an empty X gives ", ,", and "1,5" and " a b " keep their comma and
// spaces. Each press of Button5 appends one line.
TEST_F(Generators, EditsAreCopiedAsTypedAndClearKeepsTheWeapon)
{
    weapon()->setCurrentIndex(0);
    setEdit("X_Weapon", QString());
    click("Button5");
    setEdit("X_Weapon", QStringLiteral("1,5"));
    setEdit("Z_Weapon", QStringLiteral(" a b "));
    click("Button5");
    click("Button5");
    EXPECT_EQ(pickupLines(), QStringLiteral("AddStaticPickup(342, 15, , 0.0, 0.0);\n"
                                            "AddStaticPickup(342, 15, 1,5, 0.0,  a b );\n"
                                            "AddStaticPickup(342, 15, 1,5, 0.0,  a b );"));
    // Button14 empties the result but keeps the weapon (342) and the edit texts.
    click("Button14");
    EXPECT_TRUE(pickupLines().isEmpty());
    click("Button5");
    EXPECT_EQ(pickupLines(), QStringLiteral("AddStaticPickup(342, 15, 1,5, 0.0,  a b );"));
}

TEST_F(Generators, APastedLineBreakEndsThePasteAndEachPressAddsOneLine)
{
    weapon()->setCurrentIndex(5);
    struct Case {
        const char *name;
        QString pasted;
        int cursor;   // where in "12" the text goes in
        QString box;
    };
    // Only the text before the first CR, LF or CR LF goes in at the cursor. For example, "7\n8" at
    // cursor 1 of "12" gives "1"+"7"+"2" = "172", and a leading break inserts nothing.
    const Case cases[] = {
        {"LF", QStringLiteral("2495.5\n-1687.25"), 2, QStringLiteral("122495.5")},
        {"CR LF", QStringLiteral("2495.5\r\n"), 2, QStringLiteral("122495.5")},
        {"CR", QStringLiteral("2495.5\r-1687.25\r13.5"), 2, QStringLiteral("122495.5")},
        {"in the middle of the text", QStringLiteral("7\n8"), 1, QStringLiteral("172")},
        {"a break first keeps nothing of it", QStringLiteral("\n2495.5"), 2, QStringLiteral("12")},
        {"no break", QStringLiteral("-3"), 0, QStringLiteral("-312")},
    };
    // Counts the presses across all 18 case runs; the result is never cleared, so it must hold
    // exactly this many lines.
    int pressed = 0;
    for (const char *box : {"X_Weapon", "Y_Weapon", "Z_Weapon"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(box) + ": " + c.name);
            QLineEdit *edit = find<QLineEdit>(box);
            edit->setText(QStringLiteral("12"));
            edit->setCursorPosition(c.cursor);
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), c.box);
            click("Button5");
            ++pressed;
            const QStringList lines = pickupLines().split(QLatin1Char('\n'));
            EXPECT_EQ(lines.size(), pressed);
            // Index 5 gives model 348. The expected line is built from all three boxes as they are
            // now, including the "0.0" left by earlier cases.
            EXPECT_EQ(lines.last(), QStringLiteral("AddStaticPickup(348, 15, %1, %2, %3);")
                                        .arg(find<QLineEdit>("X_Weapon")->text(), find<QLineEdit>("Y_Weapon")->text(),
                                             find<QLineEdit>("Z_Weapon")->text()));
            EXPECT_TRUE(lines.last().contains(c.box));
            // Resets this box so the next boxes' cases see "0.0" here.
            edit->setText(QStringLiteral("0.0"));
        }
    }
}

TEST_F(Generators, ConvertWithoutAMapOnlyAsksForOne)
{
    click("Button16");
    ASSERT_EQ(errors(), QStringList{QStringLiteral("Сначала выберите фаил с картой MTA.")});
    EXPECT_EQ(count(), QStringLiteral("Найдено 0 объектов"));
    EXPECT_FALSE(warned());
}

// The first request opens with an empty fileName. The second opens on the map chosen before, and
// its cancel (nullopt) leaves MAP unchanged.
TEST_F(Generators, OpenDialogSetsTheMapAndCancelKeepsIt)
{
    const QString first = writeMap(WorkedBlock);
    choose(first);
    ASSERT_EQ(dialogs.files.size(), 1u);
    EXPECT_EQ(dialogs.files[0].kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(dialogs.files[0].title, QStringLiteral("Выберите фаил карты MTA:Race"));
    EXPECT_EQ(dialogs.files[0].filter, QStringLiteral("Фаил карты MTA:Race|*.map"));
    EXPECT_TRUE(dialogs.files[0].fileName.isEmpty());
    EXPECT_TRUE(dialogs.files[0].defaultExt.isEmpty());
    EXPECT_EQ(find<QLineEdit>("MAP")->text(), first);

    dialogs.fileAnswers.push_back(std::nullopt);
    click("Button19");
    EXPECT_EQ(dialogs.files.at(1).fileName, first);
    EXPECT_EQ(find<QLineEdit>("MAP")->text(), first);
    EXPECT_TRUE(objects().isEmpty()) << "choosing converts nothing";
}

TEST_F(Generators, ConversionFillsObjectsAndCountsThem)
{
    choose(writeMap("<map>\n" + WorkedBlock + "</map>\n"));
    click("Button16");
    EXPECT_EQ(objects(), WorkedLine);
    EXPECT_EQ(count(), QStringLiteral("Найдено 1 объектов"));
    EXPECT_FALSE(warned());

    // Running it again gives the same lines, not twice as many; the user cannot edit them.
    click("Button16");
    QTest::keyClicks(find<platform::LineMemo>("Objects"), QStringLiteral("x"));
    EXPECT_EQ(objects(), WorkedLine);

    // Empties the same race.map chosen above. The conversion then gives no lines and a count of 0,
    // and shows no message box.
    writeMap("");
    click("Button16");
    EXPECT_TRUE(objects().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("Найдено 0 объектов"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Generators, WarningOnlyAboveOneHundredFiftyAndEveryLineKept)
{
    chooseTab(2);
    // 151 runs first, so the 150 run also checks that a later conversion hides the warning again.
    for (const int blocks : {151, 150}) {
        choose(writeMap(WorkedBlock.repeated(blocks)));
        click("Button16");
        EXPECT_EQ(count(), QStringLiteral("Найдено %1 объектов").arg(blocks));
        EXPECT_EQ(objects().split(QLatin1Char('\n')).size(), blocks);
        EXPECT_EQ(warned(), blocks > 150) << blocks;
        if (blocks > 150) {
            // Changing tabs never touches the warning.
            chooseTab(1);
            chooseTab(2);
            // isVisible, unlike !isHidden, also needs the label's tab to be shown, which is why
            // tab 2 is chosen again before this check.
            EXPECT_TRUE(find<QLabel>("Label14")->isVisible());
        }
    }
}

// After a failed conversion the count keeps its last value (151). A missing file also clears
// Objects and the warning.
TEST_F(Generators, AMissingOrUnreadableMapShowsTheFailureAndKeepsTheCount)
{
    const QString path = writeMap(WorkedBlock.repeated(151));
    choose(path);
    click("Button16");
    ASSERT_TRUE(warned());

    QFile::remove(path);   // chosen, then deleted before the conversion
    click("Button16");
    EXPECT_EQ(errors(), QStringList{QStringLiteral("File not found")});
    EXPECT_TRUE(objects().isEmpty());
    EXPECT_FALSE(warned());
    EXPECT_EQ(count(), QStringLiteral("Найдено 151 объектов"));

    // The second message box names the folder, and the count stays unchanged.
    choose(dir.path());   // a folder opens but cannot be read as a map
    click("Button16");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains(dir.path())) << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(count(), QStringLiteral("Найдено 151 объектов"));
}

TEST_F(Generators, EightBitValuesShowAsWindows1251)
{
    QByteArray block = WorkedBlock;
    // Bytes above 127 in a value come out in Objects as Windows-1251 letters.
    block.replace("3095", "\xe4\xee\xec");   // "дом" in Windows-1251
    choose(writeMap(block));
    click("Button16");
    EXPECT_TRUE(objects().startsWith(QStringLiteral("CreateObject(\u0434\u043e\u043c, 2411.9,"))) << objects().toStdString();
}

TEST_F(Generators, AHugeValueIsCutInTheMemoWhichSaysHowMuchWasLeftOut)
{
    QByteArray block = WorkedBlock;
    // A 1 MiB model value. "CreateObject(" is 13 characters, so the first line keeps
    // MemoMaxLineBytes - 13 sevens, and a second line reports what was left out.
    const qsizetype size = 1 << 20;
    block.replace("3095", QByteArray(size, '7'));
    choose(writeMap(block));
    click("Button16");
    const QStringList lines = objects().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("CreateObject(") + QString(platform::MemoMaxLineBytes - 13, QLatin1Char('7')));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("не показано"))) << lines[1].toStdString();
    // Only the display is cut: the conversion itself counted the object.
    EXPECT_EQ(count(), QStringLiteral("Найдено 1 объектов"));
}

// 30000 copies of WorkedLine together exceed MemoMaxBytes, yet no line is dropped and no "не
// показано" note appears.
TEST_F(Generators, MoreObjectsThanAMemoOfShortLinesHoldsAreAllShown)
{
    // Objects draws only the lines in view: a large map is shown whole.
    const int blocks = 30000;
    QByteArray map;
    for (int i = 0; i < blocks; ++i)
        map += WorkedBlock;
    choose(writeMap(map));
    click("Button16");
    const QStringList lines = objects().split(QLatin1Char('\n'));
    EXPECT_GT(objects().size(), platform::MemoMaxBytes);
    EXPECT_EQ(lines.size(), blocks);
    EXPECT_FALSE(objects().contains(QStringLiteral("не показано")));
}
