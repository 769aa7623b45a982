#include "exedir.h"

#include <QCoreApplication>

namespace platform {

namespace {
QString &exeDirOverride()
{
    static QString dir;
    return dir;
}
} // namespace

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
