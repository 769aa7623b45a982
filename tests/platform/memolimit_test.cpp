/*
 * Tests three ways of trimming program output for a memo. limitForMemo cuts a whole text in place
 * and returns the number of bytes it dropped. MemoLimiter does the same to text fed in pieces
 * through append and finish. HeadTailLimiter keeps leading and trailing lines and drops the
 * middle. The randomized tests feed one random text to a limiter in random pieces and require
 * exactly the result the whole-text call, or the reference model below, gives. They also require
 * that kept plus omitted bytes add up to the input.
 */
#include "platform/core/memolimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Up to `maxParts` parts of output that meet every rule: line breaks of each
// kind, UTF-8 sequences of each length, cut ones and 8-bit letters, and runs
// of letters long enough to be cut.
QByteArray randomOutput(std::mt19937 &random, int maxParts)
{
    // Pieces: a letter, the three kinds of line break, complete UTF-8 sequences of two, three and
    // four bytes, a lone lead byte, a lone continuation byte, and a three-byte sequence cut after
    // two bytes.
    static const QByteArray alphabet[] = {"a", "\n", "\r", "\r\n", "\xD0\xB0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                          "\xC5", "\x80", "\xE2\x82"};
    QByteArray text;
    // The piece count runs from 0 to maxParts - 1, so empty texts are tested too.
    const int parts = int(random() % unsigned(maxParts));
    // In one round out of four, each letter piece becomes a run of 0 to 39 letters, long enough to
    // exceed maxLine; otherwise each letter piece is a single letter.
    const qsizetype lineRun = random() % 4 == 0 ? qsizetype(random() % 40) : 1;
    for (int i = 0; i < parts; ++i) {
        const QByteArray &piece = alphabet[random() % std::size(alphabet)];
        text += piece.size() == 1 && piece[0] == 'a' ? QByteArray(lineRun, 'a') : piece;
    }
    return text;
}

// Hands `text` to `limiter` in pieces of 1 to 7 bytes, split anywhere, then ends it.
template <typename Limiter>
void feedInPieces(Limiter &limiter, const QByteArray &text, std::mt19937 &random)
{
    for (qsizetype at = 0; at < text.size();) {
        // Pieces are 1 to 7 bytes, capped by what is left, so a piece can end inside a UTF-8
        // sequence or between the CR and LF of one break.
        const qsizetype length = std::min<qsizetype>(text.size() - at, 1 + qsizetype(random() % 7));
        limiter.append(text.constData() + at, length);
        at += length;
    }
    // finish is needed: without it a limiter could still hold back bytes from the last piece.
    limiter.finish();
}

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
    // For example, "abcdefgh\nxy\n" with maxLine 4 keeps "abcd" and the line's break and drops 4
    // bytes. "one\ntwo\nthree\n" with maxBytes 6 keeps "one\ntw" and drops 14 - 6 = 8. A two-byte
    // sequence never loses its second byte, whereas bytes that are not UTF-8 are cut at the exact
    // byte.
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
    // The break that would start the line after maxLines is dropped as well: "\r\r\r\r" with 3
    // lines keeps "\r\r", three empty lines. A CR LF counts as one break, so "\n\r\n\r\n\n" keeps
    // "\n\r\n".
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
    // The default limits keep MemoMaxLines empty lines, which is MemoMaxLines - 1 break bytes.
    EXPECT_EQ(empty.size(), platform::MemoMaxLines - 1);
}

TEST(MemoLimit, AHugeSingleLineKeepsOnlyItsStart)
{
    // One 3 MiB line with no break keeps only MemoMaxLineBytes bytes under the default limits, and
    // the rest is reported as omitted.
    QByteArray text(qsizetype(3) << 20, 'x');
    EXPECT_EQ(platform::limitForMemo(text), (qsizetype(3) << 20) - platform::MemoMaxLineBytes);
    EXPECT_EQ(text.size(), platform::MemoMaxLineBytes);
}

TEST(MemoLimiter, PiecesGiveWhatTheWholeGives)
{
    // The fixed seed makes every round repeat exactly, and the trace prints the text in hex with
    // its limits.
    std::mt19937 random(13);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray text = randomOutput(random, 60);
        // The limits are small, so cuts by size, by line length and by line count all happen
        // often.
        const qsizetype maxBytes = 1 + qsizetype(random() % 40);
        const qsizetype maxLine = 1 + qsizetype(random() % 12);
        const qsizetype maxLines = 1 + qsizetype(random() % 20);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << text.toHex(' ').constData() << " max "
                                        << maxBytes << " line " << maxLine << " lines " << maxLines);

        QByteArray whole = text;
        const qsizetype wholeOmitted = platform::limitForMemo(whole, maxBytes, maxLine, maxLines);
        platform::MemoLimiter limiter(maxBytes, maxLine, maxLines);
        feedInPieces(limiter, text, random);
        ASSERT_EQ(limiter.text(), whole);
        ASSERT_EQ(limiter.omitted(), wholeOmitted);
        ASSERT_EQ(limiter.text().size() + limiter.omitted(), text.size());
        // The streamed text never grows past maxBytes.
        ASSERT_LE(limiter.text().size(), maxBytes);
    }
}

// What HeadTailLimiter keeps of a whole text, by the rule's letter: lines cut to
// maxLine, the first ones while they fit the head, the last ones of the rest
// while they fit the tail; the note after the dropped lines or else after the
// first line cut short.
struct HeadTail {
    // head and tail hold the kept lines with their own breaks; omitted counts every byte kept in
    // neither.
    QByteArray head, tail;
    qsizetype omitted = 0;
};

HeadTail referenceHeadTail(const QByteArray &text, const platform::OutputLimits &limits)
{
    struct Line {
        QByteArray content, lineBreak;
        bool cut = false;
    };
    std::vector<Line> lines;
    HeadTail result;
    // The text is split into lines. A CR followed by LF is one break, and a lone CR or LF is one
    // break; the last line may have none.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Line line;
        line.content = text.mid(at, end - at);
        if (end < text.size())
            line.lineBreak = text.mid(end, text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        at = end + line.lineBreak.size();
        if (line.content.size() > limits.maxLine) {
            QByteArray kept = line.content;
            // maxBytes equals the line's own size and the content holds no break, so only maxLine
            // cuts, and limitForMemo keeps UTF-8 sequences whole.
            platform::limitForMemo(kept, kept.size(), limits.maxLine, 2);
            result.omitted += line.content.size() - kept.size();
            line.content = kept;
            line.cut = true;
        }
        lines.push_back(line);
    }
    // The head takes lines from the start while there are fewer than headLines of them and their
    // content bytes, breaks not counted, fit headBytes.
    size_t head = 0;
    for (qsizetype bytes = 0; head < lines.size() && qsizetype(head) < limits.headLines
                              && bytes + lines[head].content.size() <= limits.headBytes; ++head)
        bytes += lines[head].content.size();
    // The tail counts back from the end in the same way and stops at the head, so no line is taken
    // twice.
    size_t tail = lines.size();
    for (qsizetype bytes = 0; tail > head && qsizetype(lines.size() - tail) < limits.tailLines
                              && bytes + lines[tail - 1].content.size() <= limits.tailBytes; --tail)
        bytes += lines[tail - 1].content.size();
    // If lines lie between head and tail they are dropped, and their content and breaks add to
    // omitted.
    if (tail > head) {
        for (size_t i = head; i < tail; ++i)
            result.omitted += lines[i].content.size() + lines[i].lineBreak.size();
    } else {
        // Nothing dropped: the note, if any, follows the first cut line.
        head = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].cut) {
                head = i + 1;
                break;
            }
        }
        tail = head;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < head)
            result.head += lines[i].content + lines[i].lineBreak;
        else if (i >= tail)
            result.tail += lines[i].content + lines[i].lineBreak;
    }
    return result;
}

TEST(HeadTailLimiter, KeepsTheFirstAndTheLastLinesAsTheRuleSays)
{
    // headBytes and tailBytes are at least maxLine, so any line cut to maxLine fits in the head or
    // the tail on its own.
    std::mt19937 random(29);
    for (int round = 0; round < 5000; ++round) {
        const QByteArray text = randomOutput(random, 80);
        platform::OutputLimits limits;
        limits.maxLine = 1 + qsizetype(random() % 12);
        limits.headBytes = limits.maxLine + qsizetype(random() % 30);
        limits.tailBytes = limits.maxLine + qsizetype(random() % 30);
        limits.headLines = 1 + qsizetype(random() % 8);
        limits.tailLines = 1 + qsizetype(random() % 8);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << text.toHex(' ').constData() << " head "
                                        << limits.headBytes << "/" << limits.headLines << " tail " << limits.tailBytes
                                        << "/" << limits.tailLines << " line " << limits.maxLine);
        const HeadTail expected = referenceHeadTail(text, limits);
        platform::HeadTailLimiter limiter(limits);
        feedInPieces(limiter, text, random);
        ASSERT_EQ(limiter.head(), expected.head);
        ASSERT_EQ(limiter.tail(), expected.tail);
        ASSERT_EQ(limiter.omitted(), expected.omitted);
        // Every input byte is either kept in head or tail or counted as omitted.
        ASSERT_EQ(limiter.head().size() + limiter.tail().size() + limiter.omitted(), text.size());
    }
}

TEST(HeadTailLimiter, KeepsTheLastLinesOfMegabytes)
{
    // Twenty megabytes of short lines through a tail of 64 KiB, which gives back what it drops.
    const platform::OutputLimits limits{1024, 10, 64 << 10, 100000, 100};
    platform::HeadTailLimiter limiter(limits);
    // Each block is 10000 lines of 12 bytes, and 170 blocks give about 20 MB.
    const QByteArray block = QByteArray("warning 203\n").repeated(10000);
    for (int i = 0; i < 170; ++i)
        limiter.append(block.constData(), block.size());
    limiter.append("last", 4);
    limiter.finish();
    // The head stops at 10 lines; at 11 content bytes each they are far from filling 1 KiB, so the
    // line count is what limits it.
    EXPECT_EQ(limiter.head(), QByteArray("warning 203\n").repeated(10));
    // 5957 lines of 11 bytes and "last" fit 64 KiB, line breaks aside.
    EXPECT_EQ(limiter.tail(), QByteArray("warning 203\n").repeated(5957) + "last");
    // 5957 * 11 + 4 = 65531 content bytes fit 65536, while one more line would make 65542, so the
    // tail holds 5957 whole lines and "last".
    EXPECT_EQ(limiter.head().size() + limiter.tail().size() + limiter.omitted(), 170 * block.size() + 4);
}

} // namespace
