#pragma once
// Files the tests write and read back, in every test program.

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes `bytes` to `path`, replacing what it held; false when it cannot.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What `path` holds; a text no file holds when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every byte but CR and LF, 32 to a line, each line ended by LF.
inline QByteArray everyByteInLines()
{
    QByteArray lines;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            lines += char(b);
        if (b % 32 == 31)
            lines += '\n';
    }
    return lines;
}
