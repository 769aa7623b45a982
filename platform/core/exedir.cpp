#include "exedir.h"

#include "error.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <optional>
#include <unistd.h>

namespace platform {

namespace {
QString &exeDirOverride()
{
    static QString dir;
    return dir;
}
std::optional<QStringList> &argumentsOverride()
{
    static std::optional<QStringList> arguments;
    return arguments;
}
} // namespace

QStringList commandLineArguments()
{
    if (argumentsOverride())
        return *argumentsOverride();
    return QCoreApplication::arguments().mid(1);
}

void setCommandLineOverride(const QStringList &arguments)
{
    argumentsOverride() = arguments;
}

void clearCommandLineOverride()
{
    argumentsOverride().reset();
}

namespace {

// The running program file's path as the file system holds it.
QByteArray programFileBytes()
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (n > 0 && n < path.size()) {
        path.truncate(n);
        return path;
    }
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

// `bytes` as a path that Qt opens as those same bytes; a name that is not
// valid UTF-8 has no such text, and a path made from its look-alike would
// name some other file (or "/"), so that is refused.
QString usablePath(const QByteArray &bytes)
{
    const QString path = QFile::decodeName(bytes);
    if (bytes.isEmpty() || !bytes.startsWith('/') || QFile::encodeName(path) != bytes)
        throw Error(QStringLiteral("Cannot use the program's folder \"%1\": its name is not valid UTF-8.").arg(path));
    return path;
}

} // namespace

QString exeDir()
{
    if (!exeDirOverride().isEmpty()) {
        QString dir = exeDirOverride();
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    }
    return folderOfProgram(programFileBytes());
}

QString folderOfProgram(const QByteArray &programFile)
{
    return usablePath(programFile.left(programFile.lastIndexOf('/') + 1));
}

QString programFile()
{
    if (!exeDirOverride().isEmpty())
        return exeDir() + namePart(QCoreApplication::applicationFilePath());
    return usablePath(programFileBytes());
}

void setExeDirOverride(const QString &dir)
{
    exeDirOverride() = dir;
}

QString namePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace platform
