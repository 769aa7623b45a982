#pragma once
// Opening files for reading so that a FIFO cannot block the program and a
// device cannot flood it: only regular files are read, and never beyond a cap.

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace platform {

// The reason given for a FIFO, device or socket.
QString notRegularReason();

// A read-only, close-on-exec descriptor of the regular file at `path`, or -1
// with `reason` set to the system's reason ("not a regular file" for anything
// else, "Is a directory" for a folder). Never blocks on opening.
int openRegularFile(const QString &path, QString *reason);

// The same, owned by `file` (which is closed first); false with `reason` set.
bool openRegularFile(QFile &file, const QString &path, QString *reason);

// The whole regular file at `path`; a file of more than `maxSize` bytes, even
// one that grows while it is read, is refused as "File too large".
std::optional<QByteArray> readRegularFile(const QString &path, QString *reason,
                                          qsizetype maxSize = 0x7fffffff);

} // namespace platform
