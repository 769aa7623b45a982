#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The running program's folder with a trailing "/".
QString exeDir();

// Points exeDir() elsewhere (tests); an empty path restores the real folder.
void setExeDirOverride(const QString &dir);

// The program's command-line arguments after its own name.
QStringList commandLineArguments();

// Replaces the arguments (tests) until cleared.
void setCommandLineOverride(const QStringList &arguments);
void clearCommandLineOverride();

// The name part of a path: what follows its last "/".
QString namePart(const QString &path);

} // namespace platform
