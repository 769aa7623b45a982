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

// Every line of `text` (LF-separated, as normalizeLineBreaks gives) followed by
// `style`, the last included; an empty text gives nothing.
QByteArray joinLines(const QByteArray &text, LineBreak style);

// The whole file; raises platform::Error naming the path and the system's reason.
QByteArray readWholeFile(const QString &path);

// Replaces the file's content without ever leaving it half-written: a new file
// beside it is flushed and renamed over it. Raises platform::Error on failure.
void writeWholeFile(const QString &path, const QByteArray &data);

} // namespace platform
