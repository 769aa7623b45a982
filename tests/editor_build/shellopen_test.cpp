// Splitting the run target's parameters without a shell.
#include "platform/shellopen.h"

#include <gtest/gtest.h>

namespace {

// Splitting follows shell quoting but never expands anything. Single quotes keep backslashes, so
// 'it\'s gives it\s. In double quotes \" and \$ lose their backslash while \n keeps it, and an
// unclosed quote runs to the end.
TEST(SplitParameters, SplitsLikeAShellWithoutExpanding)
{
    struct Case {
        const char *params;
        QStringList words;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"-a  b\tc", {"-a", "b", "c"}},
        {"\"b c\" 'd e'", {"b c", "d e"}},
        {"x\"y z\"'w'", {"xy zw"}},
        {"\"\" ''", {"", ""}},
        {"$HOME $(id) `id` a;b a|b * ~", {"$HOME", "$(id)", "`id`", "a;b", "a|b", "*", "~"}},
        {"a\\ b \\\"c\\\" \\\\", {"a b", "\"c\"", "\\"}},
        {"\"a \\\"q\\\" \\$x \\n\"", {"a \"q\" $x \\n"}},
        {"'it\\'s", {"it\\s"}},
        {"\"open", {"open"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::splitParameters(QString::fromUtf8(c.params)), c.words) << c.params;
}

} // namespace
