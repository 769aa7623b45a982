#include "memolimit.h"

#include <cstring>

namespace platform {

namespace {

// How many of the `count` bytes at `data` to keep so that no UTF-8 sequence is split.
qsizetype wholeSequences(const char *data, qsizetype count)
{
    qsizetype back = count;
    while (back > 0 && count - back < 3 && (static_cast<unsigned char>(data[back]) & 0xC0) == 0x80)
        --back;
    const unsigned char lead = static_cast<unsigned char>(data[back]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return back < count && back + length > count ? back : count;
}

} // namespace

qsizetype limitForMemo(QByteArray &text, qsizetype maxBytes, qsizetype maxLine)
{
    const qsizetype size = text.size();
    if (size <= maxLine && size <= maxBytes)
        return 0;
    const char *in = text.constData();
    QByteArray kept;
    kept.reserve(qMin(size, maxBytes));
    qsizetype pos = 0;
    while (pos < size && kept.size() < maxBytes) {
        qsizetype end = pos;   // end of the line's text
        while (end < size && in[end] != '\n' && in[end] != '\r')
            ++end;
        qsizetype next = end < size ? end + 1 : size;   // start of the next line
        if (end < size && in[end] == '\r' && next < size && in[next] == '\n')
            ++next;
        qsizetype keep = end - pos;
        if (keep > maxLine)
            keep = wholeSequences(in + pos, maxLine);
        const qsizetype room = maxBytes - kept.size();
        if (keep > room) {
            kept.append(in + pos, wholeSequences(in + pos, room));
            break;
        }
        kept.append(in + pos, keep);
        kept.append(in + end, qMin(next - end, maxBytes - kept.size()));
        pos = next;
    }
    const qsizetype omitted = size - kept.size();
    if (omitted)
        text = std::move(kept);
    return omitted;
}

} // namespace platform
