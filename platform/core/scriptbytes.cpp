/*
 * Converts between a script file's bytes and the editor's UTF-8 text with LF line breaks, in both
 * directions. On loading, TextScan is given the file's pieces first, to learn the line breaks,
 * whether the text is ASCII, UTF-8 or code-page bytes, and the resulting sizes. TextFeeder then
 * converts each piece into one reused buffer and hands it to a sink. Both keep state from one
 * piece to the next (a trailing CR, a cut UTF-8 sequence), so pieces must come in file order.
 * Saving uses joinLines or encodeLines. Utf8Table holds the UTF-8 form of each code-page byte,
 * built once, for feeder and scan.
 */
#include "scriptbytes.h"

#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr quint64 highBits = 0x8080808080808080ULL;
constexpr quint64 lowBits = 0x0101010101010101ULL;

// Whether one of the eight bytes of `word` is `byte` (below 0x80).
bool holdsByte(quint64 word, unsigned char byte)
{
    // XOR turns each byte equal to `byte` into zero. Subtracting one from every byte borrows into
    // the high bit of a zero byte, and `~x` drops bytes whose own high bit was already set.
    const quint64 x = word ^ (lowBits * byte);
    return ((x - lowBits) & ~x & highBits) != 0;
}

} // namespace

QByteArray lineBreakBytes(LineBreak style)
{
    switch (style) {
    case LineBreak::LF: return QByteArrayLiteral("\n");
    case LineBreak::CR: return QByteArrayLiteral("\r");
    case LineBreak::CRLF: break;
    }
    // CRLF, and any value outside the enum, give CR LF.
    return QByteArrayLiteral("\r\n");
}

QByteArray joinLines(const char *text, qsizetype size, LineBreak style)
{
    if (size <= 0)
        return {};
    if (style == LineBreak::LF) {
        // The control already separates lines with LF, so only the last break is added: "a\nb"
        // becomes "a\nb\n".
        QByteArray out(text, size + 1);
        out[size] = '\n';
        return out;
    }
    if (style == LineBreak::CR) {
        QByteArray out(text, size + 1);
        char *p = out.data();
        for (qsizetype i = 0; i < size; ++i)
            if (p[i] == '\n')
                p[i] = '\r';
        p[size] = '\r';
        return out;
    }
    qsizetype breaks = 1;   // one after every line: each LF, and the final one
    for (const char *p = text, *end = text + size; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
         ++p)
        ++breaks;
    // Each LF grows by one byte and the final break adds two. For "a\nb": 3 bytes and 2 breaks
    // give 6, "a\r\nb\r\n".
    QByteArray out(size + breaks + 1, Qt::Uninitialized);
    char *dst = out.data();
    const char *src = text;
    const char *end = text + size;
    while (true) {
        const char *nl = static_cast<const char *>(std::memchr(src, '\n', size_t(end - src)));
        const char *stop = nl ? nl : end;
        std::memcpy(dst, src, size_t(stop - src));
        dst += stop - src;
        *dst++ = '\r';
        *dst++ = '\n';
        if (!nl)
            break;
        src = nl + 1;
    }
    return out;
}

qsizetype firstHighByte(const char *data, qsizetype size)
{
    qsizetype i = 0;
    // Whole words are skipped while none has a high bit. The byte loop then finds the exact byte
    // inside the word that stopped the scan, or in the tail under eight bytes.
    for (; size - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & highBits)
            break;
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    return i;
}

Utf8Table::Utf8Table(const CodePage &page)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t c = page.toUnicode(static_cast<unsigned char>(b));
        char *out = bytes[b];
        // A char16_t needs at most three UTF-8 bytes. 0xE9 gives 0xC3 0xA9 with length 2.
        if (c < 0x80) {
            out[0] = char(c);
            length[b] = 1;
        } else if (c < 0x800) {
            out[0] = char(0xC0 | (c >> 6));
            out[1] = char(0x80 | (c & 0x3F));
            length[b] = 2;
        } else {
            out[0] = char(0xE0 | (c >> 12));
            out[1] = char(0x80 | ((c >> 6) & 0x3F));
            out[2] = char(0x80 | (c & 0x3F));
            length[b] = 3;
        }
    }
}

namespace {

// Pieces of 256 KiB cap the feeder's buffer at 768 KiB for code-page text.
constexpr qsizetype FeedPiece = 1 << 18;

// Copies [in, end) to `out` with every CR LF and CR as LF; the end of what it wrote.
char *lineBreaksToLf(const char *in, const char *end, char *out, bool &afterCr)
{
    // The last piece ended in CR, already written as LF; an LF starting this piece is the rest of
    // that CR LF.
    if (afterCr && in < end && *in == '\n')
        ++in;
    afterCr = false;
    while (in < end) {
        const char *cr = static_cast<const char *>(std::memchr(in, '\r', size_t(end - in)));
        const char *stop = cr ? cr : end;
        std::memcpy(out, in, size_t(stop - in));
        out += stop - in;
        if (!cr)
            break;
        *out++ = '\n';
        in = cr + 1;
        // A CR at the piece's end may still be followed by LF in the next piece.
        if (in == end)
            afterCr = true;
        else if (*in == '\n')
            ++in;
    }
    return out;
}

// The same, with code-page bytes as UTF-8.
char *codePageToUtf8(const unsigned char *in, const unsigned char *end, char *out, bool &afterCrState,
                     const Utf8Table &table)
{
    // A local: the bytes written through `out` could alias the caller's flag.
    bool afterCr = afterCrState;
    while (in < end) {
        // The word path is skipped after a CR, since the word's first byte may be an LF that must
        // be dropped. A word without high bytes or CR passes as it is.
        if (!afterCr && end - in >= 8) {
            quint64 word;
            std::memcpy(&word, in, 8);
            if (!(word & highBits) && !holdsByte(word, '\r')) {
                std::memcpy(out, in, 8);
                out += 8;
                in += 8;
                continue;
            }
        }
        const unsigned char b = *in++;
        if (b == '\n' && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = b == '\r';
        if (afterCr) {
            *out++ = '\n';
        } else if (b < 0x80) {
            *out++ = char(b);
        } else {
            // All three slots are copied, but `out` moves by the real length. The room of three
            // bytes per input byte keeps the copy inside the buffer.
            out[0] = table.bytes[b][0];
            out[1] = table.bytes[b][1];
            out[2] = table.bytes[b][2];
            out += table.length[b];
        }
    }
    afterCrState = afterCr;
    return out;
}

} // namespace

TextFeeder::TextFeeder(const Utf8Table *table, TextSink sink)
    : m_table(table), m_sink(std::move(sink))
{
}

void TextFeeder::add(const char *data, qsizetype size)
{
    for (qsizetype start = 0; start < size; start += FeedPiece) {
        const qsizetype length = qMin(size - start, FeedPiece);
        // A code-page byte takes up to three in UTF-8; a small file takes a small buffer.
        const qsizetype room = length * (m_table ? 3 : 1);
        if (m_buffer.size() < room)
            m_buffer.resize(room);
        char *const base = m_buffer.data();
        const char *out = m_table ? codePageToUtf8(reinterpret_cast<const unsigned char *>(data) + start,
                                                   reinterpret_cast<const unsigned char *>(data) + start + length,
                                                   base, m_afterCr, *m_table)
                                  : lineBreaksToLf(data + start, data + start + length, base, m_afterCr);
        // A piece can yield nothing, e.g. one holding only the LF of a split CR LF.
        if (out != base)
            m_sink(base, qsizetype(out - base));
    }
}

TextScan::TextScan(const Utf8Table &table)
{
    for (int b = 0; b < 256; ++b)
        m_extra1[b] = b < 0x80 ? 0 : table.length[b] - 1;
}

void TextScan::add(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    // With a one-byte piece, the previous last byte moves into the first slot.
    m_last[0] = size >= 2 ? data[size - 2] : m_last[1];
    m_last[1] = data[size - 1];
    m_size += size;
    if (!m_cr)
        m_cr = std::memchr(data, '\r', size_t(size)) != nullptr;
    if (!m_lf)
        m_lf = std::memchr(data, '\n', size_t(size)) != nullptr;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const qsizetype high = firstHighByte(data, size);
    if (high < size) {
        m_high = true;
        qsizetype extra = 0;
        for (qsizetype i = high; i < size; ++i)
            extra += m_extra1[p[i]];
        m_extra += extra;
    }
    // Once invalid, the text stays invalid. A piece without high bytes needs checking only when a
    // cut sequence waits, and then from its first byte.
    if (m_utf8 && (m_pendingSize > 0 || high < size))
        checkUtf8(p + (m_pendingSize > 0 ? 0 : high), p + size);
}

void TextScan::checkUtf8(const unsigned char *p, const unsigned char *end)
{
    if (m_pendingSize > 0) {
        // The waiting sequence is first completed from the new piece's opening bytes. If the piece
        // is too short it keeps waiting.
        const int need = utf8LeadLength(m_pending[0]);
        while (m_pendingSize < need && p < end)
            m_pending[m_pendingSize++] = *p++;
        if (m_pendingSize < need)
            return;
        m_pendingSize = 0;
        if (!platform::isUtf8(QByteArrayView(m_pending, need))) {
            m_utf8 = false;
            return;
        }
    }
    // A sequence the piece's end cuts waits for the bytes of the next piece.
    const unsigned char *cut = end;
    // Looks back at most three bytes for a lead byte; an ASCII byte ends the search. When the lead
    // byte announces more bytes than remain, the sequence moves to m_pending and is checked with
    // the next piece.
    for (const unsigned char *q = end; q > p && end - q < 3;) {
        --q;
        if (*q >= 0xC0) {
            if (utf8LeadLength(*q) > end - q)
                cut = q;
            break;
        }
        if (*q < 0x80)
            break;
    }
    if (!QByteArrayView(p, cut - p).isValidUtf8()) {
        m_utf8 = false;
        return;
    }
    // At most three bytes wait, within m_pending's four.
    m_pendingSize = int(end - cut);
    std::memcpy(m_pending, cut, size_t(m_pendingSize));
}

qsizetype TextScan::textSize() const
{
    // A final CR LF, LF or CR is dropped: "a\r\n", 3 bytes, gives 1.
    if (m_size >= 2 && m_last[0] == '\r' && m_last[1] == '\n')
        return m_size - 2;
    if (m_size >= 1 && (m_last[1] == '\n' || m_last[1] == '\r'))
        return m_size - 1;
    return m_size;
}

bool encodeLines(const char *text, qsizetype size, LineBreak style, const CodePage &page, QByteArray &out,
                 qsizetype &bad)
{
    const QByteArray lineEnd = lineBreakBytes(style);
    qsizetype breaks = 1;
    for (const char *p = text, *end = text + size; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
         ++p)
        ++breaks;
    // Each multi-byte character becomes one code-page byte, so this is an upper bound; the buffer
    // is truncated at the end.
    out = QByteArray(size + breaks * lineEnd.size(), Qt::Uninitialized);
    char *dst = out.data();
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const auto *end = p + size;
    auto lineBreak = [&] {
        *dst++ = lineEnd[0];
        if (lineEnd.size() > 1)
            *dst++ = lineEnd[1];
    };
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // A word without high bytes or LF is copied as is.
            if (!(word & highBits) && !holdsByte(word, '\n')) {
                std::memcpy(dst, p, 8);
                dst += 8;
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            if (*p == '\n')
                lineBreak();
            else
                *dst++ = char(*p);
            ++p;
            continue;
        }
        // The control holds well-formed UTF-8; a code point beyond 0xFFFF has no byte in any code page.
        int length = utf8LeadLength(*p);
        // `b` stays -1 for a four-byte or malformed sequence. A negative result from the code page
        // also counts as a character it cannot store.
        int b = -1;
        if (length == 2 && end - p >= 2 && (p[1] & 0xC0) == 0x80)
            b = page.fromUnicode(char16_t(((*p & 0x1F) << 6) | (p[1] & 0x3F)));
        else if (length == 3 && end - p >= 3 && isUtf8(QByteArrayView(p, 3)))
            b = page.fromUnicode(char16_t(((*p & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)));
        length = qMax(length, 1);
        if (b < 0) {
            // The offset counts text bytes, for the caller's message; no partial output is kept.
            bad = qsizetype(reinterpret_cast<const char *>(p) - text);
            out.clear();
            return false;
        }
        *dst++ = char(b);
        p += length;
    }
    // An empty text gets no break, as with joinLines.
    if (size > 0)
        lineBreak();
    out.truncate(dst - out.constData());
    return true;
}

} // namespace platform
