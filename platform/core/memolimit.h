#pragma once
// How much text a memo is given: a text control lays out and draws every line
// it holds, so a huge text or a megabyte line would freeze or exhaust it.

#include <QByteArray>

#include <vector>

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

// Limits of a capture shown in a memo that draws only the lines in view: the
// first lines and the last lines are kept, every line cut to `maxLine` bytes.
// Line breaks are not counted in the byte limits.
struct OutputLimits {
    qsizetype headBytes = qsizetype(4) << 20;
    qsizetype headLines = 200000;
    qsizetype tailBytes = qsizetype(4) << 20;
    qsizetype tailLines = 200000;
    qsizetype maxLine = MemoMaxLineBytes;
};

// Keeps of a text that arrives in pieces (lines separated by LF, CR LF or CR)
// its first lines while they fit the head's limits and, of the lines after
// those, the last ones that fit the tail's; the lines between are read past and
// counted. Holds at most about twice the tail's bytes besides the head.
class HeadTailLimiter {
public:
    explicit HeadTailLimiter(OutputLimits limits = {});

    void append(const char *data, qsizetype size);
    void finish();

    // Once finished: the note on what was left out belongs between head() and
    // tail(), after the lines dropped between them or, when none were, after
    // the first line cut short. tail() is empty when nothing was left out.
    const QByteArray &head() const { return m_head; }
    const QByteArray &tail() const { return m_tail; }
    qsizetype omitted() const { return m_omitted; }

private:
    struct TailLine {
        qsizetype start;     // position in the stream of tail bytes
        qsizetype content;   // bytes kept, line break aside
    };
    // The tail's lines, oldest first, in storage that only grows: an endless
    // output pushes and drops a line record for every line it prints.
    class TailLines {
    public:
        bool empty() const { return m_count == 0; }
        qsizetype size() const { return m_count; }
        TailLine &front() { return m_slots[size_t(m_first)]; }
        TailLine &back() { return m_slots[size_t((m_first + m_count - 1) % capacity())]; }
        const TailLine &back() const { return m_slots[size_t((m_first + m_count - 1) % capacity())]; }
        void push_back(TailLine line);
        void pop_front();
        void clear();

    private:
        qsizetype capacity() const { return qsizetype(m_slots.size()); }
        std::vector<TailLine> m_slots;
        qsizetype m_first = 0;
        qsizetype m_count = 0;
    };
    void closeHead();
    void startLine();
    void addContent(const char *data, qsizetype size);
    void addBreak(char c);
    QByteArray &lineBuffer() { return m_lineInHead ? m_head : m_ring; }
    qsizetype lineStart() const { return m_lineInHead ? m_lineStartHead : m_lines.back().start - m_ringBase; }
    // Applies the limits to the current line, of which the last `unsure` bytes may yet be cut.
    void settle(qsizetype unsure);
    void moveLineToTail();
    void trimTail(qsizetype unsure);

    OutputLimits m_limits;
    QByteArray m_head;
    qsizetype m_headContent = 0;
    qsizetype m_headLines = 0;
    bool m_headOpen = true;
    // The tail: m_ring holds its bytes from stream position m_ringBase on.
    QByteArray m_ring;
    qsizetype m_ringBase = 0;
    qsizetype m_ringContent = 0;
    TailLines m_lines;
    QByteArray m_tail;
    // The current line.
    bool m_inLine = false;
    bool m_lineInHead = true;
    qsizetype m_lineStartHead = 0;
    qsizetype m_lineContent = 0;
    bool m_lineCut = false;
    bool m_afterCr = false;   // the last line ended with a CR, which an LF may complete
    // Where the note goes when no line is dropped: after the first cut line.
    bool m_cutSeen = false;
    bool m_inFirstCut = false;
    qsizetype m_kept = 0;     // bytes kept so far, in order
    qsizetype m_firstCutEnd = -1;
    bool m_dropped = false;   // lines between head and tail were left out
    qsizetype m_omitted = 0;
};

} // namespace platform
