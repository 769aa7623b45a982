// The byte rules under a script's load: which bytes are UTF-8 text.
#include "platform/core/codepage.h"
#include "platform/core/scriptbytes.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Both UTF-8 decisions, the encoder's test and the load's scan (whole and cut
// after the first byte), agree with decoding and encoding back.
TEST(ScriptBytesTest, Utf8DecisionsAgreeWithDecodingAndEncodingBack)
{
    const platform::Utf8Table table(platform::CodePage::forNumber(1252));
    const auto roundTrips = [](const QByteArray &b) { return QString::fromUtf8(b).toUtf8() == b; };
    const auto scanned = [&table](const QByteArray &b, qsizetype cut) {
        platform::TextScan scan(table);
        scan.add(b.constData(), cut);
        scan.add(b.constData() + cut, b.size() - cut);
        return scan.isAscii() || scan.isUtf8();
    };
    const auto agree = [&](const QByteArray &b) {
        const bool expected = roundTrips(b);
        return platform::isUtf8(b) == expected && scanned(b, b.size()) == expected
               && scanned(b, qMin(qsizetype(1), b.size())) == expected;
    };
    const QByteArray samples[] = {
        "", "abc", QByteArray("\0", 1), "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xef\xbf\xbf",
        "\xf4\x8f\xbf\xbf", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xed\x9f\xbf",
        "\xf0\x80\x80\x80", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\x80", "\xc3", "\xe2\x82",
        "abcdefgh\xc3", "abcdefghi\xc3\xa9", "\xc3\xa9\x80",
    };
    for (const QByteArray &b : samples)
        EXPECT_TRUE(agree(b)) << b.toHex().toStdString();
    // Every pair of bytes, and every lead byte of three with every second byte.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const QByteArray two = bytes({a, b});
            ASSERT_TRUE(agree(two)) << two.toHex().toStdString();
            const QByteArray three = bytes({a, b, 0x80});
            ASSERT_TRUE(agree(three)) << three.toHex().toStdString();
            const QByteArray four = bytes({a, b, 0x80, 0x80});
            ASSERT_TRUE(agree(four)) << four.toHex().toStdString();
        }
}

} // namespace
