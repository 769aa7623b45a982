#include "linestore.h"

#include "error.h"
#include "regularfile.h"
#include "savefile.h"

#include <cstring>
#include <optional>
#include <utility>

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

void normalizeLineBreaksInPlace(QByteArray &data)
{
    const char *cr = static_cast<const char *>(std::memchr(data.constData(), '\r', size_t(data.size())));
    if (cr) {
        // The offset is taken before data() detaches a shared array, after
        // which `cr` points into the other owner's copy.
        const qsizetype first = cr - data.constData();
        // Moves the text between CRs down over the LFs that followed them.
        char *base = data.data();
        const char *end = base + data.size();
        char *dst = base + first;
        const char *src = dst;
        while (src < end) {
            // *src is a CR here.
            *dst++ = '\n';
            ++src;
            if (src < end && *src == '\n')
                ++src;
            const char *next = static_cast<const char *>(std::memchr(src, '\r', size_t(end - src)));
            const char *stop = next ? next : end;
            if (dst != src)
                std::memmove(dst, src, size_t(stop - src));
            dst += stop - src;
            src = stop;
        }
        data.truncate(dst - base);
    }
    if (data.endsWith('\n'))
        data.chop(1);
}

QByteArray normalizeLineBreaks(const QByteArray &data)
{
    QByteArray out = data;
    normalizeLineBreaksInPlace(out);
    return out;
}

QByteArray lineBreakBytes(LineBreak style)
{
    switch (style) {
    case LineBreak::LF: return QByteArrayLiteral("\n");
    case LineBreak::CR: return QByteArrayLiteral("\r");
    case LineBreak::CRLF: break;
    }
    return QByteArrayLiteral("\r\n");
}

QByteArray joinLines(const char *text, qsizetype size, LineBreak style)
{
    if (size <= 0)
        return {};
    if (style == LineBreak::LF) {
        QByteArray out(text, size + 1);
        out[size] = '\n';
        return out;
    }
    if (style == LineBreak::CR) {
        QByteArray out(text, size + 1);
        char *p = out.data();
        for (qsizetype i = 0; i < size; ++i)
            if (p[i] == '\n')
                p[i] = '\r';
        p[size] = '\r';
        return out;
    }
    qsizetype breaks = 1;   // one after every line: each LF, and the final one
    for (const char *p = text, *end = text + size; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
         ++p)
        ++breaks;
    QByteArray out(size + breaks + 1, Qt::Uninitialized);
    char *dst = out.data();
    const char *src = text;
    const char *end = text + size;
    while (true) {
        const char *nl = static_cast<const char *>(std::memchr(src, '\n', size_t(end - src)));
        const char *stop = nl ? nl : end;
        std::memcpy(dst, src, size_t(stop - src));
        dst += stop - src;
        *dst++ = '\r';
        *dst++ = '\n';
        if (!nl)
            break;
        src = nl + 1;
    }
    return out;
}

QByteArray joinLines(const QByteArray &text, LineBreak style)
{
    return joinLines(text.constData(), text.size(), style);
}

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more;
        unsigned low = 0x80, high = 0xBF;   // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                low = 0xA0;                  // overlong
            else if (c == 0xED)
                high = 0x9F;                 // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90;                  // overlong
            else if (c == 0xF4)
                high = 0x8F;                 // beyond U+10FFFF
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += more + 1;
    }
    return true;
}

QByteArray readWholeFile(const QString &path)
{
    QString reason;
    std::optional<QByteArray> data = readRegularFile(path, &reason, MaxFileSize);
    if (!data)
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    return std::move(*data);
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    QString reason;
    if (!saveWholeFile(path, data, &reason))
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

} // namespace platform
