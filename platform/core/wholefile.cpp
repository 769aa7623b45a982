/*
 * Wraps readRegularFile and saveWholeFile, turning the reason they report into a platform::Error
 * that names the path.
 */
#include "wholefile.h"

#include "error.h"
#include "regularfile.h"
#include "savefile.h"

#include <optional>
#include <utility>

namespace platform {

QString openFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QByteArray readWholeFile(const QString &path)
{
    QString reason;
    std::optional<QByteArray> data = readRegularFile(path, &reason, MaxFileSize);
    // Any failed read is reported as a failure to open, with the reason readRegularFile gave.
    if (!data)
        throw Error(openFailure(path, reason));
    return std::move(*data);
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    QString reason;
    if (!saveWholeFile(path, data, &reason))
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

} // namespace platform
