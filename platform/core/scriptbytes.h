#pragma once
// Conversions between a script's file bytes and the editor control's text,
// which is UTF-8 with LF line breaks. Qt Core only; each runs over the bytes
// in place, a word at a time where the text is ASCII.

#include "codepage.h"
#include "linestore.h"

#include <QByteArray>
#include <functional>

namespace platform {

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
// script never has a second whole copy.
void feedText(const char *data, qsizetype size, const Utf8Table *table, const TextSink &sink);

// The code point of the UTF-8 sequence at `p` and its length; -1 for a byte
// that starts no well-formed sequence.
char32_t decodeUtf8(const unsigned char *p, const unsigned char *end, int &length);

// The control's UTF-8 text in `page`, every line followed by `style`; false at
// the first character the code page has no byte for, with `bad` at its offset.
bool encodeLines(const char *text, qsizetype size, LineBreak style, const CodePage &page, QByteArray &out,
                 qsizetype &bad);

} // namespace platform
