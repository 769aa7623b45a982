#pragma once
#include <QString>

namespace platform {

// The running program's folder with a trailing "/".
QString exeDir();

// Points exeDir() elsewhere (tests); an empty path restores the real folder.
void setExeDirOverride(const QString &dir);

// The name part of a path: what follows its last "/".
QString namePart(const QString &path);

} // namespace platform
