// Include files and parameter hints in the code page of the user's language.
#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"
#include "platform/core/codepage.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// native Привет(игрок, текст[]); // Пример
const QByteArray kCyrillicNative =
    "native \xcf\xf0\xe8\xe2\xe5\xf2(\xe8\xe3\xf0\xee\xea, \xf2\xe5\xea\xf1\xf2[]); // \xcf\xf0\xe8\xec\xe5\xf0\r\n";

TEST(CodePageInclude, Windows1251IncludeReadsInCyrillic)
{
    platform::setSystemCodePage(1251);
    const auto restore = qScopeGuard([] { platform::setSystemCodePage(0); });
    nativescan::IncludeScan scan;
    scan.appendFile(QStringLiteral("rus.inc"), kCyrillicNative);
    ASSERT_EQ(scan.count(), 1);
    EXPECT_EQ(scan.row(scan.rowCount() - 1), QStringLiteral("Привет"));
    EXPECT_EQ(scan.statusText(scan.rowCount() - 1), QStringLiteral("[rus.inc]  native Привет(игрок, текст[]); // Пример"));
    EXPECT_EQ(scan.completionName(0), QStringLiteral("Привет"));
    EXPECT_EQ(scan.hintText(0), QStringLiteral("\"игрок,\",\" текст[]\""));

    // A UTF-8 include stays UTF-8 whatever the code page.
    nativescan::IncludeScan utf8;
    utf8.appendFile(QStringLiteral("u.inc"), QStringLiteral("native Ёж(a);").toUtf8());
    ASSERT_EQ(utf8.count(), 1);
    EXPECT_EQ(utf8.completionName(0), QStringLiteral("Ёж"));
}

// The identifier test is on the character's byte in the script's code page:
// 0xC0..0xFF but 0xD7 and 0xF7.
TEST(CodePageHint, IdentifierCharactersAreTheCodePagesBytes)
{
    const paramhint::NameIndex natives(
        {QStringLiteral("Имя"), QStringLiteral("ай"), QStringLiteral("X"), QStringLiteral("\u00F1ame"),
         QStringLiteral("AME")});
    struct Case {
        int codePage;
        QString line;
        bool found;
        QString word;
    };
    const Case cases[] = {
        {1251, QStringLiteral("x = Имя(1, "), true, QStringLiteral("Имя")},       // И is 0xC8
        {1251, QStringLiteral("x = Чай("), true, QStringLiteral("ай")},           // Ч is 0xD7
        {1251, QStringLiteral("\u00F1ame("), true, QStringLiteral("AME")},        // ñ has no byte in 1251
        {1252, QStringLiteral("\u00F1ame("), true, QStringLiteral("\u00F1AME")},  // ñ is 0xF1
        {1252, QStringLiteral("x = Имя("), true, QStringLiteral("X")},            // no Cyrillic in 1252
        {1252, QStringLiteral("\u00F7ame("), true, QStringLiteral("AME")},        // ÷ is 0xF7
        {1251, QStringLiteral("Чай"), false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << c.line.toStdString());
        const paramhint::Lookup r = paramhint::findCall(c.line, int(c.line.size()) + 1, natives,
                                                        platform::CodePage::forNumber(c.codePage));
        EXPECT_EQ(r.found, c.found);
        if (c.found) {
            EXPECT_EQ(r.word, c.word);
        }
    }
}

} // namespace
