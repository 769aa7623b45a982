#include "exedir.h"

#include <QCoreApplication>

#include <optional>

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

QString exeDir()
{
    QString dir = exeDirOverride().isEmpty() ? QCoreApplication::applicationDirPath() : exeDirOverride();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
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
