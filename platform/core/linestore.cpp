#include "linestore.h"

#include "error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace platform {

LineBreak detectLineBreak(const QByteArray &data)
{
    const bool cr = data.contains('\r');
    const bool lf = data.contains('\n');
    if (cr && !lf)
        return LineBreak::CR;
    if (lf && !cr)
        return LineBreak::LF;
    return LineBreak::CRLF;
}

QByteArray normalizeLineBreaks(const QByteArray &data)
{
    QByteArray out;
    out.resize(data.size());
    char *dst = out.data();
    const char *src = data.constData();
    const char *end = src + data.size();
    while (src < end) {
        const char c = *src++;
        if (c == '\r') {
            *dst++ = '\n';
            if (src < end && *src == '\n')
                ++src;
        } else {
            *dst++ = c;
        }
    }
    out.truncate(int(dst - out.constData()));
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QByteArray joinLines(const QByteArray &text, LineBreak style)
{
    if (text.isEmpty())
        return {};
    const char *brk = style == LineBreak::CRLF ? "\r\n" : style == LineBreak::LF ? "\n" : "\r";
    if (style == LineBreak::LF)
        return text + '\n';
    QByteArray out;
    out.reserve(text.size() + text.count('\n') * 2 + 2);
    const char *src = text.constData();
    const char *end = src + text.size();
    while (src < end) {
        const char *nl = static_cast<const char *>(std::memchr(src, '\n', size_t(end - src)));
        const char *stop = nl ? nl : end;
        out.append(src, int(stop - src));
        out.append(brk);
        src = nl ? nl + 1 : end;
    }
    return out;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(path, QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return data;
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    // Write to the file a symbolic link points to, keeping the link.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace platform
