// Include files and parameter hints in the code page of the user's language.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include "platform/core/codepage.h"

#include <QLabel>

namespace {

// native Привет(игрок, текст[]); // Пример
const QByteArray kCyrillicNative =
    "native \xcf\xf0\xe8\xe2\xe5\xf2(\xe8\xe3\xf0\xee\xea, \xf2\xe5\xea\xf1\xf2[]); // \xcf\xf0\xe8\xec\xe5\xf0\r\n";

// Sets the process-wide code page in each test and puts it back in TearDown, before the base
// fixture's own TearDown runs, so no later test decodes its files with the page left behind.
class CodePageIncludeTest : public EditorFixture {
protected:
    void TearDown() override
    {
        platform::setSystemCodePage(0);
        EditorFixture::TearDown();
    }
};

TEST_F(CodePageIncludeTest, HintShowsForACallInAWindows1251Script)
{
    // The page is set before the include and the script are written and before start(), so both
    // the include scan and the script load decode their single-byte text with it.
    platform::setSystemCodePage(1251);
    writeFile(QStringLiteral("program/include/rus.inc"), kCyrillicNative);
    // x = Привет(1,
    const QString script = writeFile(QStringLiteral("work/s.pwn"), "x = \xcf\xf0\xe8\xe2\xe5\xf2(1, \r\n");
    platform::setCommandLineOverride({script});
    TfmMain &w = start();
    w.show();
    Ui::TfmMain *ui = w.form();
    // The last row is the only native of the single include file, and selecting it shows that
    // native's status text.
    ui->lbFunctions->setCurrentRow(ui->lbFunctions->count() - 1);
    EXPECT_EQ(ui->lbFunctions->itemText(ui->lbFunctions->currentRow()), QStringLiteral("Привет"));
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("[rus.inc]  native Привет(игрок, текст[]); // Пример"));

    // The caret goes after the line's last character, behind "1, ", so it stands in the call's
    // second parameter and the expected CurrentIndex is 1.
    ui->moCode->setCaretXY(int(ui->moCode->lineText(0).size()) + 1, 1);
    w.completion().scpParams->activate();
    ASSERT_TRUE(w.completion().scpParams->isActive());
    EXPECT_EQ(w.completion().scpParams->hintItems(), (QStringList{QStringLiteral("игрок,"), QStringLiteral(" текст[]")}));
    EXPECT_EQ(w.completion().scpParams->CurrentIndex(), 1);
}

} // namespace
