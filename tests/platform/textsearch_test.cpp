// What replaces a regular-expression match.
#include "platform/core/textsearch.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(ReplaceText, GroupReferencesAreOneOrTwoAsciiDigits)
{
    // Twelve groups, each a letter of the subject.
    const QRegularExpression twelve(QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"));
    const QRegularExpressionMatch match = twelve.match(QStringLiteral("abcdefghijkl"));
    ASSERT_TRUE(match.hasMatch());
    const struct {
        const char16_t *replace;
        const char16_t *expanded;
    } cases[] = {
        {u"\\1-\\9", u"a-i"},
        {u"\\10\\12", u"jl"},
        {u"\\13", u"a3"},              // no group 13: group 1, then "3"
        {u"\\0 \\", u"\\0 \\"},        // \0 and a last backslash are text
        {u"\\\\1", u"\\a"},            // a backslash does not escape another
        {u"x\\y", u"x\\y"},
        // Digits of other scripts are text, alone and as a second digit.
        {u"\\\u0663", u"\\\u0663"},    // Arabic-Indic three
        {u"\\\u00B3", u"\\\u00B3"},    // superscript three
        {u"\\\uFF13", u"\\\uFF13"},    // fullwidth three
        {u"\\1\u0662", u"a\u0662"},
    };
    for (const auto &c : cases) {
        const QString replace = QString::fromUtf16(c.replace);
        EXPECT_EQ(platform::expandCaptures(replace, match), QString::fromUtf16(c.expanded)) << replace.toStdString();
    }

    const QRegularExpression none(QStringLiteral("()()()"));
    EXPECT_EQ(platform::expandCaptures(QStringLiteral("\\4\\3"), none.match(QString())), QStringLiteral("\\4"));
}

} // namespace
