#pragma once
// Reading and writing scripts whole: a line ends at CR LF, LF alone or CR alone,
// and every byte that is not a line break comes back as it was read.

#include <QByteArray>
#include <QString>

namespace platform {

enum class LineBreak { CRLF, LF, CR };

// The style a file records: CR alone if it has CR and no LF, LF alone if it has
// LF and no CR, CR LF otherwise.
LineBreak detectLineBreak(const QByteArray &data);

// The file's text with every line break as LF and no final break, so that a
// final break adds no empty line.
QByteArray normalizeLineBreaks(const QByteArray &data);
// The same, in place (no second copy of a large file).
void normalizeLineBreaksInPlace(QByteArray &data);

// Every line of `text` (LF-separated, as normalizeLineBreaks gives) followed by
// `style`, the last included; an empty text gives nothing.
QByteArray joinLines(const QByteArray &text, LineBreak style);
QByteArray joinLines(const char *text, qsizetype size, LineBreak style);

// The bytes of a line break in `style`.
QByteArray lineBreakBytes(LineBreak style);

// The largest file the editor takes.
constexpr qsizetype MaxFileSize = 0x7fffffff;

// The whole file, which must be a regular one (a FIFO or device is refused, never
// waited for); raises platform::Error naming the path and the system's reason.
QByteArray readWholeFile(const QString &path);

// Replaces the file's content whole or not at all (platform::saveWholeFile);
// raises platform::Error naming the path and the system's reason, leaving the
// old file as it was.
void writeWholeFile(const QString &path, const QByteArray &data);

} // namespace platform
