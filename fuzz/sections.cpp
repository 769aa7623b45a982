// The tool's line reader and section reader: any data.ttl reads to its end
// with lines that hold no line feed and no Ctrl+Z, no more of them than the
// file has lines, and sections that never hold their end line.
#include "platform/core/textfile.h"
#include "tool/logic/sections.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-sections-%1.ttl").arg(::getpid());
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
            std::abort();
    }
    platform::TextFile file;
    if (!file.open(path))
        std::abort();
    QByteArray first;
    qsizetype lines = 0;
    qsizetype total = 0;
    while (!file.atEnd()) {
        QByteArray line;
        if (!file.readLine(line))
            std::abort();
        if (line.contains('\n') || line.contains('\x1a'))
            std::abort();
        if (lines == 0)
            first = line;
        ++lines;
        total += line.size();
        if (lines > data.count('\n') + 1 || total > data.size())
            std::abort();
    }
    file.close();

    // The first line as a marker, read again from the top.
    if (!file.open(path))
        std::abort();
    QByteArrayList body;
    const SectionRead read = first.isEmpty() ? SectionRead::EndOfFile
                                                       : readSection(file, first, body);
    if (read == SectionRead::Failed || body.contains(SectionEndLine))
        std::abort();
    file.close();
    return 0;
}
