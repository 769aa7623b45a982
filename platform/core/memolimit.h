#pragma once
// How much text a memo is given: a text control lays out and draws every line
// it holds, so a huge text or a megabyte line would freeze or exhaust it.

#include <QByteArray>

namespace platform {

// A memo stays quick with at most this many bytes and lines, and no line longer than this.
constexpr qsizetype MemoMaxBytes = qsizetype(1) << 20;
constexpr qsizetype MemoMaxLineBytes = qsizetype(64) << 10;
constexpr qsizetype MemoMaxLines = 50000;

// Cuts `text` (lines separated by LF, CR LF or CR) to what a memo shows quickly:
// every line longer than `maxLine` bytes loses its end, and the text stops once
// it holds `maxBytes` or `maxLines` lines (the break ending the last one left
// out). A cut never splits a UTF-8 sequence. Returns the number of bytes left
// out, 0 when `text` was kept whole.
qsizetype limitForMemo(QByteArray &text, qsizetype maxBytes = MemoMaxBytes, qsizetype maxLine = MemoMaxLineBytes,
                       qsizetype maxLines = MemoMaxLines);

// The same cut made on a text that arrives in pieces, holding only what is kept:
// the pieces appended give what limitForMemo gives for their concatenation.
class MemoLimiter {
public:
    explicit MemoLimiter(qsizetype maxBytes = MemoMaxBytes, qsizetype maxLine = MemoMaxLineBytes,
                         qsizetype maxLines = MemoMaxLines);

    // Room for a text of `size` bytes, taken from the system as it fills.
    void reserve(qsizetype size) { m_text.reserve(qMin(size, m_maxBytes + m_maxLine)); }
    void append(const char *data, qsizetype size);
    // The text has ended: its last line is no longer waiting for its own end.
    void finish();

    // What is kept and how many bytes are not, once finished.
    const QByteArray &text() const { return m_text; }
    QByteArray takeText() { return std::move(m_text); }
    qsizetype omitted() const { return m_omitted; }

private:
    // Keeps the text up to `count` (inside the current line), moved back so that
    // no UTF-8 sequence is split; `next` is the byte at `count`.
    void cutBack(qsizetype count, unsigned char next);
    // Cuts the text to the whole once the current line is known; true when full.
    bool settle();

    qsizetype m_maxBytes;
    qsizetype m_maxLine;
    qsizetype m_maxLines;
    QByteArray m_text;
    qsizetype m_omitted = 0;
    qsizetype m_lineStart = 0;      // where the current line starts in m_text
    qsizetype m_lineLength = 0;     // bytes of the current line seen so far, kept or not
    qsizetype m_breaks = 0;         // line breaks kept, CR LF counting once
    bool m_afterCr = false;         // the current line began after a CR
    bool m_lineCut = false;         // the rest of the current line is left out
    bool m_full = false;            // everything from here on is left out
};

} // namespace platform
