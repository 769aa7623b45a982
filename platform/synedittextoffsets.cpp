// The control's text is UTF-8: its offsets into decoded text follow UTF-8 widths.
#include "synedit.h"

namespace platform {

namespace {

// UTF-8 bytes per UTF-16 unit; each half of a surrogate pair counts two.
int utf8Width(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? 1 : (u < 0x800 || QChar::isSurrogate(u)) ? 2 : 3;
}

} // namespace

TSynEdit::TextOffsets::TextOffsets(const QByteArray &bytes, const QString &text)
    : m_text(text)
    , m_bytes(bytes.size())
    , m_ascii(bytes.size() == text.size())
{
}

qsizetype TSynEdit::TextOffsets::position(qsizetype unit)
{
    unit = qBound(qsizetype(0), unit, m_text.size());
    if (m_ascii)
        return qMin(unit, m_bytes);
    while (m_unit < unit)
        m_byte += utf8Width(m_text[m_unit++]);
    while (m_unit > unit)
        m_byte -= utf8Width(m_text[--m_unit]);
    return qMin(m_byte, m_bytes);
}

qsizetype TSynEdit::TextOffsets::unit(qsizetype position)
{
    position = qBound(qsizetype(0), position, m_bytes);
    if (m_ascii)
        return qMin(position, m_text.size());
    while (m_byte < position && m_unit < m_text.size())
        m_byte += utf8Width(m_text[m_unit++]);
    while (m_byte > position && m_unit > 0)
        m_byte -= utf8Width(m_text[--m_unit]);
    return m_unit;
}

} // namespace platform
