// The replace-text expansion: any pattern, subject and replacement expands as
// a reference does, where a backslash and one or two ASCII digits name a group
// (\1 to \99, the longer number while such a group exists) and everything
// else is text.
#include "platform/core/textsearch.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

QString reference(const QString &replace, const QRegularExpressionMatch &match)
{
    const int groups = match.regularExpression().captureCount();
    static const QRegularExpression groupRef(QStringLiteral("\\\\([1-9])([0-9])?"));
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = groupRef.globalMatch(replace); it.hasNext();) {
        const QRegularExpressionMatch ref = it.next();
        out += QStringView(replace).mid(done, ref.capturedStart() - done);
        done = ref.capturedEnd();
        const int one = ref.capturedView(1).toInt();
        const int two = ref.hasCaptured(2) ? one * 10 + ref.capturedView(2).toInt() : 0;
        if (two && two <= groups) {
            out += match.capturedView(two);
        } else if (one <= groups) {
            out += match.capturedView(one);
            out += ref.capturedView(2);
        } else {
            out += ref.capturedView(0);
        }
    }
    return out + replace.mid(done);
}

} // namespace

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
    if (platform::expandCaptures(replace, match) != reference(replace, match))
        std::abort();
    return 0;
}
