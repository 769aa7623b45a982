/*
 * Writes a script of the requested size once per path in this process and returns the path; the
 * static map remembers which paths have already been written.
 */
#include "scripts.h"

#include <QByteArray>
#include <QFile>

#include <map>

QString plainScript(const QString &folder, int megabytes)
{
    static std::map<QString, QString> written;
    const QString path = folder + QStringLiteral("/plain%1.pwn").arg(megabytes);
    if (written.count(path))
        return path;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block;
    // Builds a block of numbered CR LF lines just over 1 MiB long and repeats it; the last write
    // is cut short, so 2 megabytes gives exactly 2097152 bytes.
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "\tSendClientMessage(playerid, -1, \"line " + QByteArray::number(i).rightJustified(7, '0') + "\");\r\n";
    for (qint64 left = qint64(megabytes) << 20; left > 0; left -= block.size())
        f.write(block.constData(), qMin<qint64>(left, block.size()));
    written[path] = path;
    return path;
}
