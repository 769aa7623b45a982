#pragma once
// The one writer of whole files (scripts, settings.ini): a file is replaced
// whole or not at all.

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the content of the file at `path` with `data` through a temporary
// file that takes its name only once all of it is on the disk, so a failed or
// killed write leaves the old file. The old file's permissions and (where the
// system lets us) owner are kept; a symbolic link is written through and kept.
// Where the folder refuses a temporary file, an existing file is written in
// place: its new size is reserved first and its old bytes are put back when
// the write fails, so only a kill during that write can leave it mixed. A file
// that may not be written, a folder, or anything but a regular file is
// refused. False with the system's reason ("Permission denied", "File too
// large", ...) in `reason`, the old file as it was.
bool saveWholeFile(const QString &path, const QByteArray &data, QString *reason);

// Whether saveWholeFile would be let write `path` now, found without touching
// it; false with the system's reason in `reason`.
bool canSaveWholeFile(const QString &path, QString *reason);

} // namespace platform
