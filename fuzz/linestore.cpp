// The line store: every byte that is not a line break comes back as it was
// read, in place or on a shared array, and through a save and load on disk.
#include "platform/core/linestore.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    using namespace platform;
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const QByteArray shared = data;             // normalizing a shared array must not touch `data`
    const QByteArray text = normalizeLineBreaks(shared);
    if (shared != data)
        std::abort();
    QByteArray inPlace(data.constData(), data.size());
    normalizeLineBreaksInPlace(inPlace);
    if (inPlace != text || text.contains('\r'))
        std::abort();

    // Saved in a style and read back, the text is the same; saved in the style
    // the data already had, so are the bytes when every line was ended.
    for (const LineBreak style : {LineBreak::CRLF, LineBreak::LF, LineBreak::CR}) {
        const QByteArray saved = joinLines(text, style);
        if (normalizeLineBreaks(saved) != text)
            std::abort();
        if (text.isEmpty() != saved.isEmpty())
            std::abort();
    }
    const LineBreak style = detectLineBreak(data);
    const QByteArray again = joinLines(text, style);
    const QByteArray eol = lineBreakBytes(style);
    bool uniform = data.isEmpty() || data.endsWith(eol);
    if (uniform) {
        QByteArray only = data;
        only.replace(eol, QByteArray());
        uniform = !only.contains('\r') && !only.contains('\n');
    }
    // A file of one empty line is the editor control's own case.
    if (uniform && data != eol && again != data)
        std::abort();

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-linestore-%1.pwn").arg(::getpid());
    writeWholeFile(path, data);
    if (readWholeFile(path) != data)
        std::abort();
    return 0;
}
