#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The running program's folder with a trailing "/", kept as the file system's
// bytes; raises platform::Error when the folder's name is not valid UTF-8, so
// that no path is ever built on a look-alike of it.
QString exeDir();

// exeDir() of a program file at the path `programFile`, bytes as on disk.
QString folderOfProgram(const QByteArray &programFile);

// The running program file's full path, in exeDir(), under the same rule.
QString programFile();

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
