// Reading the line number typed into Go to.
#include "editor/logic/gotoline.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(GotoLineNumber, ConversionTable)
{
    const struct {
        const char *text;
        int line;
    } cases[] = {
        {"0", 0}, {"", 0}, {"12", 12}, {"   12", 12}, {"00012", 12}, {"+7", 7}, {"-5", -5},
        {"$1F", 31}, {"$1f", 31}, {"x10", 16}, {"X10", 16}, {"0x10", 16}, {"0X1a", 26}, {"-$10", -16}, {"  +0x7", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"$7FFFFFFF", INT_MAX}, {"-$80000000", INT_MIN},
        // Not an integer: all give 0.
        {"12 ", 0}, {"1 2", 0}, {"12a", 0}, {"abc", 0}, {"$", 0}, {"0x", 0}, {"x", 0}, {"-", 0}, {"--5", 0},
        {"- 5", 0}, {"0x-5", 0}, {"$G", 0}, {"0xx1", 0}, {"12.0", 0}, {"1e3", 0}, {"\t5", 0}, {"5\n", 0},
        // Too large for a 32-bit signed integer.
        {"2147483648", 0}, {"-2147483649", 0}, {"$80000000", 0}, {"99999999999999999999", 0}, {"0x1FFFFFFFF", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gotoline::lineNumberFromText(QString::fromUtf8(c.text)), c.line) << '"' << c.text << '"';
    // Digits of other scripts are not decimal digits here.
    EXPECT_EQ(gotoline::lineNumberFromText(QStringLiteral("\uFF11\uFF12")), 0);
    EXPECT_EQ(gotoline::lineNumberFromText(QStringLiteral("\u0663")), 0);
}

} // namespace
