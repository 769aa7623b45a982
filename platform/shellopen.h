#pragma once
#include <QString>

namespace platform {

// The shell's "open": an executable is started with `params` split as a shell
// would split them (no shell runs), in `workDir`; any other file goes to the
// desktop's default opener. Does not wait. False when nothing could be started.
bool shellOpen(const QString &file, const QString &params = QString(), const QString &workDir = QString());

} // namespace platform
