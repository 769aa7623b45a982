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

HeadTailLimiter::HeadTailLimiter(OutputLimits limits)
    : m_limits(limits)
{
    // A line cut to its limit always fits an empty head or tail.
    m_limits.maxLine = std::max<qsizetype>(1, m_limits.maxLine);
    m_limits.headBytes = std::max(m_limits.headBytes, m_limits.maxLine);
    m_limits.tailBytes = std::max(m_limits.tailBytes, m_limits.maxLine);
    m_limits.headLines = std::max<qsizetype>(1, m_limits.headLines);
    m_limits.tailLines = std::max<qsizetype>(1, m_limits.tailLines);
    // Virtual room only: pages are taken as the text fills them, and the
    // buffer is never copied to grow.
    m_head.reserve(m_limits.headBytes + 2 * m_limits.headLines + m_limits.maxLine);
}

void HeadTailLimiter::closeHead()
{
    m_headOpen = false;
    // The tail gives back what it drops once that outweighs its limit.
    m_ring.reserve(2 * (m_limits.tailBytes + m_limits.tailLines) + m_limits.maxLine + 8);
}

void HeadTailLimiter::startLine()
{
    if (m_headOpen && m_headLines >= m_limits.headLines)
        closeHead();
    m_inLine = true;
    m_lineContent = 0;
    m_lineCut = false;
    m_inFirstCut = false;
    m_lineInHead = m_headOpen;
    if (m_lineInHead) {
        m_lineStartHead = m_head.size();
        ++m_headLines;
    } else {
        m_lines.push_back({m_ringBase + m_ring.size(), 0});
        trimTail(0);
    }
}

void HeadTailLimiter::addContent(const char *data, qsizetype size)
{
    if (!m_inLine)
        startLine();
    if (m_lineCut) {
        m_omitted += size;
        return;
    }
    const qsizetype take = std::min(size, m_limits.maxLine - m_lineContent);
    QByteArray &buffer = lineBuffer();
    buffer.append(data, take);
    qsizetype added = take;
    if (take < size) {
        const qsizetype start = lineStart();
        const qsizetype whole = wholeSequences(buffer.constData() + start, m_lineContent + take,
                                               static_cast<unsigned char>(data[take]));
        const qsizetype back = m_lineContent + take - whole;
        buffer.truncate(buffer.size() - back);
        added -= back;
        m_omitted += back + size - take;
        m_lineCut = true;
        if (!m_cutSeen) {
            m_cutSeen = true;
            m_inFirstCut = true;
        }
    }
    m_lineContent += added;
    m_kept += added;
    if (m_lineInHead)
        m_headContent += added;
    else {
        m_lines.back().content += added;
        m_ringContent += added;
    }
    // Until the line is cut or ends, a cut may yet take back the start of a
    // sequence at its end: only what stays either way counts against the limits.
    const qsizetype start = lineStart();
    settle(m_lineCut ? 0 : m_lineContent - wholeSequences(buffer.constData() + start, m_lineContent, 0x80));
}

void HeadTailLimiter::settle(qsizetype unsure)
{
    if (m_lineInHead) {
        if (m_headContent - unsure > m_limits.headBytes)
            moveLineToTail();
    } else {
        trimTail(unsure);
    }
}

void HeadTailLimiter::addBreak(char c)
{
    lineBuffer().append(c);
    ++m_kept;
    if (m_inFirstCut)
        m_firstCutEnd = m_kept;
}

void HeadTailLimiter::moveLineToTail()
{
    closeHead();
    m_lines.push_back({m_ringBase + m_ring.size(), m_lineContent});
    m_ring.append(m_head.constData() + m_lineStartHead, m_head.size() - m_lineStartHead);
    m_ringContent += m_lineContent;
    m_head.truncate(m_lineStartHead);
    m_headContent -= m_lineContent;
    --m_headLines;
    m_lineInHead = false;
    trimTail(0);
}

void HeadTailLimiter::trimTail(qsizetype unsure)
{
    // The current line always stays: cut to its limit it fits on its own.
    while (m_lines.size() > 1
           && (m_ringContent - unsure > m_limits.tailBytes || qsizetype(m_lines.size()) > m_limits.tailLines)) {
        const TailLine front = m_lines.front();
        m_lines.pop_front();
        m_omitted += m_lines.front().start - front.start;
        m_ringContent -= front.content;
        m_dropped = true;
    }
    // The dropped lines' bytes are given back once they outweigh the tail's limit.
    const qsizetype dead = m_lines.front().start - m_ringBase;
    if (dead > m_limits.tailBytes) {
        // Moved within the buffer: removing from the front would only move its
        // start, and the buffer would be reallocated as the end runs out of room.
        const qsizetype live = m_ring.size() - dead;
        std::memmove(m_ring.data(), m_ring.constData() + dead, size_t(live));
        m_ring.truncate(live);
        m_ringBase += dead;
    }
}

void HeadTailLimiter::append(const char *data, qsizetype size)
{
    const char *at = data;
    const char *const end = data + size;
    while (at < end) {
        if (m_afterCr) {
            m_afterCr = false;
            if (*at == '\n') {
                addBreak(*at++);
                continue;
            }
        }
        const char *brk = lineBreak(at, end);
        if (brk > at)
            addContent(at, brk - at);
        at = brk;
        if (at == end)
            break;
        if (m_inLine)
            settle(0);
        else
            startLine();
        addBreak(*at);
        m_afterCr = *at == '\r';
        m_inLine = false;
        ++at;
    }
}

void HeadTailLimiter::TailLines::push_back(TailLine line)
{
    if (m_count == capacity()) {
        std::vector<TailLine> grown(size_t(qMax<qsizetype>(16, 2 * capacity())));
        for (qsizetype i = 0; i < m_count; ++i)
            grown[size_t(i)] = m_slots[size_t((m_first + i) % capacity())];
        m_slots.swap(grown);
        m_first = 0;
    }
    m_slots[size_t((m_first + m_count) % capacity())] = line;
    ++m_count;
}

void HeadTailLimiter::TailLines::pop_front()
{
    m_first = (m_first + 1) % capacity();
    --m_count;
}

void HeadTailLimiter::TailLines::clear()
{
    m_slots = {};
    m_first = m_count = 0;
}

void HeadTailLimiter::finish()
{
    if (m_inLine)
        settle(0);
    if (m_inFirstCut && m_firstCutEnd < 0)
        m_firstCutEnd = m_kept;
    const qsizetype ringStart = m_lines.empty() ? m_ring.size() : m_lines.front().start - m_ringBase;
    m_ring.remove(0, ringStart);
    m_tail = std::move(m_ring);
    m_ring = QByteArray();
    m_lines.clear();
    if (m_dropped)
        return;
    m_head += m_tail;
    m_tail.clear();
    if (m_omitted > 0) {
        m_tail = m_head.mid(m_firstCutEnd);
        m_head.truncate(m_firstCutEnd);
    }
}

} // namespace platform
