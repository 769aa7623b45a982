#pragma once
// Reading and writing files whole, byte for byte.

#include <QByteArray>
#include <QString>

namespace platform {

// The largest file the editor takes.
constexpr qsizetype MaxFileSize = 0x7fffffff;

// The failure to open the file at `path` for `reason`, as every open names it.
QString openFailure(const QString &path, const QString &reason);

// The whole file, which must be a regular one (a FIFO or device is refused, never
// waited for); raises platform::Error naming the path and the system's reason.
QByteArray readWholeFile(const QString &path);

// Replaces the file's content whole or not at all (platform::saveWholeFile);
// raises platform::Error naming the path and the system's reason, leaving the
// old file as it was.
void writeWholeFile(const QString &path, const QByteArray &data);

} // namespace platform
