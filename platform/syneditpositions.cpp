// The control's positions. Its text is UTF-8: offsets into decoded text follow UTF-8 widths.
#include "synedit.h"

namespace platform {

namespace {

// UTF-8 bytes per UTF-16 unit; each half of a surrogate pair counts two.
int utf8Width(QChar c)
{
    const char16_t u = c.unicode();
    // A unit below 0x80 takes one byte, below 0x800 two, any other three; a surrogate half counts
    // two so that a pair sums to the four bytes of its character.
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
    // Walks from the unit asked last, keeping m_byte in step: for "aé", asking unit 2 from 0 adds
    // 1 and 2, giving byte 3.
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
    // A position inside a multi-byte character overshoots going forward and steps back here, so it
    // answers the character's first unit: in "é", byte 1 gives unit 0.
    while (m_byte > position && m_unit > 0)
        m_byte -= utf8Width(m_text[--m_unit]);
    return m_unit;
}

qsizetype TSynEdit::positionOf(int line, int column) const
{
    // Lines counted from 1 become Scintilla's lines counted from 0, clamped to the lines that
    // exist; a column of 1 or less is the line's start.
    const long index = qBound(0L, long(line) - 1, long(lines() - 1));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, index);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, index);
    long pos = SendScintilla(SCI_POSITIONRELATIVE, start, long(qMax(0, column - 1)));
    // Scintilla answers 0 for a column beyond the end of the text.
    if (pos <= 0 && column > 1)
        pos = end;
    // A column past the line's end would reach into the next lines; the bound keeps it at this
    // line's end.
    return qBound(start, pos, end);
}

int TSynEdit::lineOf(qsizetype position) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, long(position))) + 1;
}

int TSynEdit::columnOf(qsizetype position) const
{
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(lineOf(position) - 1));
    // Counts characters, not bytes, from the line start: a tab or a two-byte "é" each add one.
    return int(SendScintilla(SCI_COUNTCHARACTERS, start, long(position))) + 1;
}

QPoint TSynEdit::screenPoint(qsizetype position) const
{
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, long(position)));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, long(position)));
    // Scintilla answers in viewport coordinates; mapping makes them screen ones.
    return viewport()->mapToGlobal(QPoint(x, y));
}

int TSynEdit::lineHeight(int line) const
{
    return int(SendScintilla(SCI_TEXTHEIGHT, long(qMax(0, line - 1))));
}

qsizetype TSynEdit::caretPos() const
{
    return SendScintilla(SCI_GETCURRENTPOS);
}

void TSynEdit::setCaretPos(qsizetype position)
{
    SendScintilla(SCI_GOTOPOS, long(position));
}

qsizetype TSynEdit::selectionStartPos() const
{
    return SendScintilla(SCI_GETSELECTIONSTART);
}

qsizetype TSynEdit::selectionEndPos() const
{
    return SendScintilla(SCI_GETSELECTIONEND);
}

void TSynEdit::selectRange(qsizetype anchor, qsizetype caret)
{
    SendScintilla(SCI_SETSEL, long(anchor), long(caret));
}

void TSynEdit::scrollToRange(qsizetype anchor, qsizetype caret)
{
    SendScintilla(SCI_SCROLLRANGE, long(anchor), long(caret));
}

void TSynEdit::replaceRange(qsizetype from, qsizetype to, QByteArrayView with)
{
    SendScintilla(SCI_SETTARGETRANGE, long(from), long(to));
    SendScintilla(SCI_REPLACETARGET, long(with.size()), with.data());
}

QByteArray TSynEdit::documentView() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const char *buffer = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray::fromRawData(buffer, qsizetype(length));
}

} // namespace platform
