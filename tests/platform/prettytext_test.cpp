// The completion popups' pretty text and comma text.
#include "platform/core/prettytext.h"

#include <gtest/gtest.h>

// A \column{} marker moves later runs to column 1, and \style{+B} and \style{-B} switch bold on
// and off, so this text gives three runs.
TEST(CompletionText, PrettyRunsAndCommaText)
{
    using platform::PrettyRun;
    EXPECT_EQ(platform::prettyRuns(QStringLiteral("native \\column{}\\style{+B}half\\style{-B}(x)")),
              (QList<PrettyRun>{{0, false, QStringLiteral("native ")}, {1, true, QStringLiteral("half")},
                                {1, false, QStringLiteral("(x)")}}));
    // An unknown escape and an unclosed \style{ are not markup: the whole text stays one plain run
    // in column 0, byte for byte.
    EXPECT_EQ(platform::prettyRuns(QStringLiteral("a\\nb\\style{")),
              (QList<PrettyRun>{{0, false, QStringLiteral("a\\nb\\style{")}}));

    struct Case {
        const char *text;
        QStringList items;
    } cases[] = {
        {"\"a,\",\" Float:b\"", {"a,", " Float:b"}},
        {"\"/* No parameters expected */\"", {"/* No parameters expected */"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"a,", {"a", ""}},
        {"\"t[]=\"q\"\"", {"t[]=", "q\"\""}},
        {"", {}},
    };
    // Quotes keep commas and spaces inside an item, a doubled quote inside quotes becomes one
    // quote, bare words split at spaces and commas, a trailing comma adds an empty item, and empty
    // text gives no items.
    for (const Case &c : cases)
        EXPECT_EQ(platform::commaTextItems(QString::fromLatin1(c.text)), c.items) << c.text;
}
