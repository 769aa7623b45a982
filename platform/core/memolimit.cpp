#include "memolimit.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// How many of the `count` bytes at `data` to keep, `next` being the first byte
// left out, so that no UTF-8 sequence is split.
qsizetype wholeSequences(const char *data, qsizetype count, unsigned char next)
{
    const auto at = [&](qsizetype i) { return i == count ? next : static_cast<unsigned char>(data[i]); };
    qsizetype back = count;
    while (back > 0 && count - back < 3 && (at(back) & 0xC0) == 0x80)
        --back;
    const unsigned char lead = at(back);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return back < count && back + length > count ? back : count;
}

// The first LF or CR in [from, to), or `to`.
const char *lineBreak(const char *from, const char *to)
{
    for (; from < to; ++from) {
        if (*from == '\n' || *from == '\r')
            return from;
    }
    return to;
}

} // namespace

MemoLimiter::MemoLimiter(qsizetype maxBytes, qsizetype maxLine, qsizetype maxLines)
    : m_maxBytes(maxBytes)
    , m_maxLine(maxLine)
    , m_maxLines(maxLines)
{
}

void MemoLimiter::cutBack(qsizetype count, unsigned char next)
{
    const qsizetype whole = m_lineStart + wholeSequences(m_text.constData() + m_lineStart, count - m_lineStart, next);
    m_omitted += m_text.size() - whole;
    m_text.truncate(whole);
}

bool MemoLimiter::settle()
{
    if (m_text.size() > m_maxBytes) {
        cutBack(m_maxBytes, static_cast<unsigned char>(m_text.at(m_maxBytes)));
        m_full = true;
    }
    return m_full;
}

void MemoLimiter::finish()
{
    if (!m_full)
        settle();
}

void MemoLimiter::append(const char *data, qsizetype size)
{
    if (m_full) {
        m_omitted += size;
        return;
    }
    const char *at = data;
    const char *const end = data + size;
    while (at < end) {
        const char *brk = lineBreak(at, end);
        const qsizetype length = brk - at;
        if (m_lineCut) {
            m_omitted += length;
        } else if (m_lineLength + length > m_maxLine) {
            const qsizetype take = m_maxLine - m_lineLength;
            m_text.append(at, take);
            cutBack(m_text.size(), static_cast<unsigned char>(at[take]));
            m_omitted += length - take;
            m_lineCut = true;
        } else {
            m_text.append(at, length);
        }
        m_lineLength += length;
        at = brk;
        // Until its end or its cut, a line may yet lose bytes to the line limit,
        // so it is held whole (at most maxLine bytes over) until then.
        if ((at < end || m_lineCut) && settle())
            break;
        if (at == end)
            break;
        if (m_text.size() == m_maxBytes) {
            m_full = true;
            break;
        }
        // A memo lays out each line, empty ones too: their number is capped as well.
        const bool secondHalf = *at == '\n' && m_afterCr && m_lineLength == 0;   // of a CR LF
        if (!secondHalf && m_breaks + 1 >= m_maxLines) {
            m_full = true;
            break;
        }
        if (!secondHalf)
            ++m_breaks;
        m_afterCr = *at == '\r';
        m_text.append(*at++);
        m_lineStart = m_text.size();
        m_lineLength = 0;
        m_lineCut = false;
    }
    m_omitted += end - at;
}

qsizetype limitForMemo(QByteArray &text, qsizetype maxBytes, qsizetype maxLine, qsizetype maxLines)
{
    if (text.size() <= maxLine && text.size() <= maxBytes && text.size() < maxLines)
        return 0;
    MemoLimiter limiter(maxBytes, maxLine, maxLines);
    limiter.reserve(text.size());
    limiter.append(text.constData(), text.size());
    limiter.finish();
    if (limiter.omitted())
        text = limiter.takeText();
    return limiter.omitted();
}

} // namespace platform
