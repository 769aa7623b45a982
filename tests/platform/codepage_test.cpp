/*
 * Tests the single-byte Windows code pages: every byte of each page decodes to one character and
 * encodes back, sample letters and undefined bytes map both ways, and encoding names the first
 * character a page lacks. Further tests check how a page is chosen from a locale name and from
 * LC_ALL, LC_CTYPE and LANG. The last test covers how decodeText and decodeMixed treat text that
 * may be UTF-8 or code page bytes. It sets the process-wide page and returns it to 0 at the end.
 */
#include "platform/core/codepage.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::CodePage;

namespace {

// Each page number the loops below pass to forNumber.
const int allPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

TEST(CodePage, EveryByteDecodesToOneCharacterThatEncodesBack)
{
    for (int number : allPages) {
        SCOPED_TRACE(number);
        const CodePage &page = CodePage::forNumber(number);
        EXPECT_EQ(page.number(), number);
        // All 256 byte values in order, so a lost, merged or split byte changes either the length
        // or the round trip.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = page.decode(all);
        ASSERT_EQ(text.size(), 256);
        QByteArray back;
        ASSERT_TRUE(page.encode(text, back));
        EXPECT_EQ(back, all);
    }
}

// Undefined bytes, such as 0x98 in 1251 and 0x81 in 1252, map to the character with the same
// number and back, so no byte is lost.
TEST(CodePage, KnownLettersAndUndefinedBytes)
{
    struct Case {
        int page;
        unsigned char byte;
        char16_t ch;
    } cases[] = {
        {1251, 0xC0, u'А'}, {1251, 0xFF, u'я'}, {1251, 0x88, u'€'}, {1251, 0x98, 0x0098},
        {1252, 0x80, u'€'}, {1252, 0x84, u'„'}, {1252, 0x81, 0x0081}, {1252, 0x9D, 0x009D},
        {1250, 0xB9, u'ą'}, {1254, 0xF0, u'ğ'}, {1253, 0xC1, u'Α'}, {1257, 0xE0, u'ą'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " byte " << int(c.byte));
        const CodePage &page = CodePage::forNumber(c.page);
        EXPECT_EQ(page.toUnicode(c.byte), c.ch);
        EXPECT_EQ(page.fromUnicode(c.ch), c.byte);
    }
}

TEST(CodePage, EncodeNamesTheFirstCharacterWithoutAByte)
{
    const CodePage &page = CodePage::forNumber(1251);
    QByteArray out;
    qsizetype bad = -1;
    EXPECT_FALSE(page.encode(u"Есть 中", out, &bad));
    // Index 5 is 中, after four letters and a space. It is the first character with no byte in
    // 1251, and the call returns false.
    EXPECT_EQ(bad, 5);
    // The same array is reused and afterwards holds only the five new bytes, so encode replaces
    // its output rather than appending.
    EXPECT_TRUE(page.encode(u"Есть!", out));
    EXPECT_EQ(out, QByteArray("\xC5\xF1\xF2\xFC!"));
}

// Every language with a code page of its own, and a sample of those that get
// Windows-1252; a language moved to another row fails here.
TEST(CodePage, ChosenFromTheLanguageOfTheLocale)
{
    const struct {
        int page;
        const char *languages;
    } table[] = {
        {1251, "ru uk be bg sr mk"},
        {1250, "pl cs sk hu sl hr bs ro sq"},
        {1253, "el"},
        {1254, "tr az"},
        {1255, "he"},
        {1256, "ar fa ur"},
        {1257, "lt lv et"},
        {1258, "vi"},
        {874, "th"},
        {1252, "en de fr es it pt nl sv da nb fi is ga ca eu gl id ms af zh ja ko hi ka hy kk"},
    };
    for (const auto &row : table) {
        for (const QByteArray &language : QByteArray(row.languages).split(' ')) {
            // Each language is tried bare, with territory and codeset (ru_XX.UTF-8), and
            // upper-cased with a modifier (RU@euro). Case and anything after '_', '.' or '@' do
            // not change the page.
            for (const QByteArray &locale : {language, language + "_XX.UTF-8", language.toUpper() + "@euro"})
                EXPECT_EQ(platform::codePageForLocaleName(locale), row.page) << locale.constData();
        }
    }
    // Only the language part decides, so sr_RS@latin still gives 1251. C, POSIX, empty and unknown
    // names fall back to 1252. Unknown here includes three- or one-letter codes and "ru " with a
    // trailing space.
    const struct {
        const char *locale;
        int page;
    } cases[] = {
        {"sr_RS@latin", 1251}, {"C", 1252}, {"POSIX", 1252}, {"C.UTF-8", 1252}, {"", 1252},
        {"rus", 1252},         {"r", 1252}, {"u", 1252},     {"ru ", 1252},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::codePageForLocaleName(c.locale), c.page) << c.locale;
}

TEST(CodePage, EnvironmentOrderIsLcAllThenLcCtypeThenLang)
{
    const auto set = [](const char *name, const char *value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    // Saved so the changes can be put back for later tests.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_CTYPE"), qgetenv("LANG")};
    set("LC_ALL", nullptr);
    set("LC_CTYPE", nullptr);
    set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(platform::codePageForEnvironment(), 1251);
    set("LC_CTYPE", "pl_PL.UTF-8");
    EXPECT_EQ(platform::codePageForEnvironment(), 1250);
    set("LC_ALL", "");
    // An empty LC_ALL is passed over, as if unset.
    EXPECT_EQ(platform::codePageForEnvironment(), 1250);
    set("LC_ALL", "el_GR");
    EXPECT_EQ(platform::codePageForEnvironment(), 1253);
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_CTYPE", saved[1]);
    qputenv("LANG", saved[2]);
}

TEST(CodePage, DecodeTextAndMixed)
{
    platform::setSystemCodePage(1251);
    // The same letters decode alike whether they come as 1251 bytes or as UTF-8.
    EXPECT_EQ(platform::decodeText("\xC5\xF1\xF2\xFC!"), u"Есть!");
    EXPECT_EQ(platform::decodeText("\xD0\x95\xD1\x81"), u"Ес");
    // A UTF-8 folder name and a Windows-1251 excerpt in one piece.
    EXPECT_EQ(platform::decodeMixed("/home/\xD1\x81\xD0\xBA/x.pwn(3): \xC5\xF1\xF2\xFC"),
              u"/home/ск/x.pwn(3): Есть");
    // Overlong forms, surrogates and cut sequences are bytes of the code page.
    EXPECT_EQ(platform::decodeMixed("\xC0\xAF \xED\xA0\x80 \xE2\x82"),
              QStringView(u"АЇ н\u00A0Ђ в\u201A"));
    // A byte-order mark shows wherever it stands, in mixed text and in UTF-8 alone.
    EXPECT_EQ(platform::decodeMixed("\xFF\xEF\xBB\xBF" "a"), QStringView(u"я\uFEFFa"));
    EXPECT_EQ(platform::decodeMixed("\xEF\xBB\xBF" "a\xEF\xBB\xBF"), QStringView(u"\uFEFFa\uFEFF"));
    // Back to 0, so later tests do not run under 1251.
    platform::setSystemCodePage(0);
}

} // namespace
