/*
 * Reads the Go to field as a signed 32-bit number. Blanks, the sign and a hexadecimal prefix are
 * taken in that order, and every character after them must be a digit of the base.
 */
#include "gotoline.h"

#include <cstdint>
#include <limits>

namespace gotoline {

namespace {
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v < base ? v : -1;
}
} // namespace

int lineNumberFromText(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Blanks, a sign or a prefix with no digits after them give 0.
    if (i == n)
        return 0;
    // Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return 0;
        value = value * base + d;
        // The check runs after each digit. For example, "-2147483648" reaches the limit 2147483648
        // exactly and returns INT_MIN, while "2147483648" gives 0.
        if (value > limit)
            return 0;
    }
    return int(negative ? -value : value);
}

} // namespace gotoline
