#pragma once
// How much text a memo is given: a text control lays out and draws every line
// it holds, so a huge text or a megabyte line would freeze or exhaust it.

#include <QByteArray>

namespace platform {

// A memo stays quick with at most this many bytes, and no line longer than this.
constexpr qsizetype MemoMaxBytes = qsizetype(16) << 20;
constexpr qsizetype MemoMaxLineBytes = qsizetype(64) << 10;

// Cuts `text` (lines separated by LF, CR LF or CR) to what a memo shows quickly:
// every line longer than `maxLine` bytes loses its end, and the text stops once
// it holds `maxBytes`. A cut never splits a UTF-8 sequence. Returns the number
// of bytes left out, 0 when `text` was kept whole.
qsizetype limitForMemo(QByteArray &text, qsizetype maxBytes = MemoMaxBytes, qsizetype maxLine = MemoMaxLineBytes);

} // namespace platform
