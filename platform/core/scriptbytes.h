#pragma once
// Conversions between a script's file bytes and the editor control's text,
// which is UTF-8 with LF line breaks. Qt Core only; each runs over the bytes
// in place, a word at a time where the text is ASCII.

#include "codepage.h"

#include <QByteArray>
#include <functional>

namespace platform {

enum class LineBreak { CRLF, LF, CR };

// The bytes of a line break in `style`.
QByteArray lineBreakBytes(LineBreak style);

// Every line of `text` (LF-separated, as the control holds it) followed by
// `style`, the last included; an empty text gives nothing.
QByteArray joinLines(const char *text, qsizetype size, LineBreak style);

// The offset of the first byte above 0x7F, or `size` when there is none.
qsizetype firstHighByte(const char *data, qsizetype size);

// The UTF-8 form of each byte of a code page.
struct Utf8Table {
    explicit Utf8Table(const CodePage &page);
    char bytes[256][3];
    unsigned char length[256];
};

// Receives converted text a piece at a time.
using TextSink = std::function<void(const char *piece, qsizetype length)>;

// Feeds a file's text to `sink` a piece at a time with every line break as LF,
// and with `table` (when given) code-page bytes as UTF-8, so that a large
// script never has a second whole copy; a CR LF split between two pieces is
// one line break.
class TextFeeder {
public:
    TextFeeder(const Utf8Table *table, TextSink sink);
    void add(const char *data, qsizetype size);

private:
    const Utf8Table *m_table;
    TextSink m_sink;
    QByteArray m_buffer;
    bool m_afterCr = false;
};

// What loading a file's bytes must know before feeding them, learnt a piece
// at a time; a UTF-8 sequence may be split between two pieces.
class TextScan {
public:
    explicit TextScan(const Utf8Table &table);
    void add(const char *data, qsizetype size);
    // Every byte so far.
    qsizetype size() const { return m_size; }
    // Without the line break that ends the file: it adds no empty line.
    qsizetype textSize() const;
    bool isAscii() const { return !m_high; }
    // Valid UTF-8 with a byte above 0x7F.
    bool isUtf8() const { return m_high && m_utf8 && m_pendingSize == 0; }
    bool hasCr() const { return m_cr; }
    bool hasLf() const { return m_lf; }
    // The text's size in code-page bytes turned to UTF-8 (CR LF still two bytes).
    qsizetype codePageTextSize() const { return textSize() + m_extra; }

private:
    void checkUtf8(const unsigned char *p, const unsigned char *end);

    unsigned char m_extra1[256];   // UTF-8 length of a code-page byte, less one
    qsizetype m_size = 0;
    qsizetype m_extra = 0;
    bool m_high = false;
    bool m_utf8 = true;
    bool m_cr = false;
    bool m_lf = false;
    char m_last[2] = {0, 0};   // the last two bytes
    unsigned char m_pending[4];   // a UTF-8 sequence the piece so far cut
    int m_pendingSize = 0;
};

// The control's UTF-8 text in `page`, every line followed by `style`; false at
// the first character the code page has no byte for, with `bad` at its offset.
bool encodeLines(const char *text, qsizetype size, LineBreak style, const CodePage &page, QByteArray &out,
                 qsizetype &bad);

} // namespace platform
