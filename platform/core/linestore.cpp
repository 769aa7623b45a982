/*
 * Converts script bytes between the file's own line break style and an internal LF-only form.
 * detectLineBreak records the file's style, normalizeLineBreaks reduces the text to LF with no
 * final break, and joinLines puts the recorded style back after every line. readWholeFile and
 * writeWholeFile wrap the file helpers and turn their failure reasons into platform::Error.
 */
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
    // Mixed files and files with no break at all both fall through to CR LF; for example
    // "a\r\nb\n" contains both bytes.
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
    // Text with no CR needs no rewrite here, only the final-LF chop below.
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
        // Example: "a\r\nb\rc\n" becomes "a\nb\nc\n" in this loop and "a\nb\nc" after the chop; a
        // lone LF is copied through as ordinary text.
        while (src < end) {
            // *src is a CR here.
            *dst++ = '\n';
            ++src;
            if (src < end && *src == '\n')
                ++src;
            const char *next = static_cast<const char *>(std::memchr(src, '\r', size_t(end - src)));
            const char *stop = next ? next : end;
            // The copy is skipped until the first LF is dropped, because up to then dst and src
            // still coincide.
            if (dst != src)
                std::memmove(dst, src, size_t(stop - src));
            dst += stop - src;
            src = stop;
        }
        data.truncate(dst - base);
    }
    // Only one final break is removed, so a text ending in two breaks keeps an empty last line.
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
    // Empty text yields no bytes rather than a lone break, so an empty file stays empty.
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
    // Each inner LF grows by one byte and the final break adds two. For example, "a\nb" (3 bytes,
    // breaks 2) becomes "a\r\nb\r\n", which is 6 bytes.
    QByteArray out(size + breaks + 1, Qt::Uninitialized);
    char *dst = out.data();
    const char *src = text;
    const char *end = text + size;
    // Copies each line up to its LF and writes CR LF in its place; the last line, which has no LF,
    // also gets CR LF and then ends the loop.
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

QByteArray readWholeFile(const QString &path)
{
    QString reason;
    // Files larger than MaxFileSize are refused by this same read call, and its reason is
    // reported.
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
