// The capture's limit on text that arrives in pieces.
#include "platform/core/memolimit.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MemoLimiter, PiecesGiveWhatTheWholeGives)
{
    // Bytes that meet every rule: line breaks of each kind, UTF-8 sequences of
    // each length, cut ones and 8-bit letters, at any split.
    const QByteArray alphabet[] = {"a", "\n", "\r", "\r\n", "\xD0\xB0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                   "\xC5", "\x80", "\xE2\x82"};
    // The fixed seed makes every round reproducible from its trace.
    std::mt19937 random(13);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text;
        const int parts = int(random() % 60);
        // In one round in four, each 'a' becomes a run of 0 to 39 letters, so long lines and line
        // limits are reached.
        const qsizetype lineRun = random() % 4 == 0 ? qsizetype(random() % 40) : 1;
        for (int i = 0; i < parts; ++i) {
            const QByteArray &piece = alphabet[random() % std::size(alphabet)];
            text += piece.size() == 1 && piece[0] == 'a' ? QByteArray(lineRun, 'a') : piece;
        }
        // Each limit is at least 1, and the small ranges make the limits bite often.
        const qsizetype maxBytes = 1 + qsizetype(random() % 40);
        const qsizetype maxLine = 1 + qsizetype(random() % 12);
        const qsizetype maxLines = 1 + qsizetype(random() % 20);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << text.toHex(' ').constData() << " max "
                                        << maxBytes << " line " << maxLine << " lines " << maxLines);

        QByteArray whole = text;
        const qsizetype wholeOmitted = platform::limitForMemo(whole, maxBytes, maxLine, maxLines);
        platform::MemoLimiter limiter(maxBytes, maxLine, maxLines);
        for (qsizetype at = 0; at < text.size();) {
            // Feeds the text in pieces of 1 to 7 bytes, so splits fall inside line breaks and
            // UTF-8 sequences.
            const qsizetype length = std::min<qsizetype>(text.size() - at, 1 + qsizetype(random() % 7));
            limiter.append(text.constData() + at, length);
            at += length;
        }
        limiter.finish();
        ASSERT_EQ(limiter.text(), whole);
        ASSERT_EQ(limiter.omitted(), wholeOmitted);
        // Every input byte is either kept or counted as omitted.
        ASSERT_EQ(limiter.text().size() + limiter.omitted(), text.size());
        ASSERT_LE(limiter.text().size(), maxBytes);
    }
}

} // namespace
