#include "platform/core/memolimit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoLimit, CutsLongLinesAndTheWholeWithoutSplittingCharacters)
{
    const struct {
        const char *text;
        qsizetype maxBytes, maxLine;
        const char *kept;
        qsizetype omitted;
    } cases[] = {
        {"short\nlines\n", 100, 10, "short\nlines\n", 0},
        {"abcdefgh\nxy\n", 100, 4, "abcd\nxy\n", 4},
        {"abcdefgh\r\nxy", 100, 4, "abcd\r\nxy", 4},
        {"ab\rcdefgh\rz", 100, 3, "ab\rcde\rz", 3},
        {"one\ntwo\nthree\n", 6, 100, "one\ntw", 8},
        {"one\ntwo\n", 4, 100, "one\n", 4},
        {"\xD0\xB0\xD0\xB1\xD0\xB2\n", 100, 3, "\xD0\xB0\n", 4},   // a Cyrillic letter is not cut in half
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, 100, "\xE2\x82\xAC", 3},
        {"\xC5\xF1\xF2\xFC\xC5\xF1", 4, 100, "\xC5\xF1\xF2\xFC", 2},   // 8-bit text cuts anywhere
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray text(c.text);
        EXPECT_EQ(platform::limitForMemo(text, c.maxBytes, c.maxLine), c.omitted);
        EXPECT_EQ(text, QByteArray(c.kept));
    }
}

TEST(MemoLimit, StopsAfterSoManyLinesWhateverTheirBreaks)
{
    const struct {
        const char *text;
        qsizetype maxLines;
        const char *kept;
    } cases[] = {
        {"a\nb\nc\nd\n", 3, "a\nb\nc"},
        {"a\r\nb\r\nc\r\nd", 3, "a\r\nb\r\nc"},
        {"\r\r\r\r", 3, "\r\r"},
        {"\n\r\n\r\n\n", 3, "\n\r\n"},
        {"a\nb", 2, "a\nb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray text(c.text);
        const qsizetype size = text.size();
        EXPECT_EQ(platform::limitForMemo(text, 100, 100, c.maxLines), size - qsizetype(strlen(c.kept)));
        EXPECT_EQ(text, QByteArray(c.kept));
    }
    // A megabyte of empty lines is cut to what the memo lays out quickly.
    QByteArray empty(platform::MemoMaxBytes, '\n');
    platform::limitForMemo(empty);
    EXPECT_EQ(empty.size(), platform::MemoMaxLines - 1);
}

TEST(MemoLimit, AHugeSingleLineKeepsOnlyItsStart)
{
    QByteArray text(qsizetype(3) << 20, 'x');
    EXPECT_EQ(platform::limitForMemo(text), (qsizetype(3) << 20) - platform::MemoMaxLineBytes);
    EXPECT_EQ(text.size(), platform::MemoMaxLineBytes);
}

} // namespace
