// The replace-text expansion: any pattern, subject and replacement expands
// without a fault; a replacement without backslashes stays as it is, and one
// that names no group other than the whole match gives back that match.
#include "platform/core/textsearch.h"

#include <QRegularExpression>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)).split('\0');
    if (parts.size() < 3)
        return 0;
    const QRegularExpression regex(QString::fromUtf8(parts[0]));
    if (!regex.isValid())
        return 0;
    const QString subject = QString::fromUtf8(parts[1]);
    const QString replace = QString::fromUtf8(parts[2]);
    const QRegularExpressionMatch match = regex.match(subject);
    if (!match.hasMatch())
        return 0;
    const QString out = platform::expandCaptures(replace, match);
    if (!replace.contains(QLatin1Char('\\')) && out != replace)
        std::abort();
    if (regex.captureCount() == 0 && out != replace)
        std::abort();
    return 0;
}
