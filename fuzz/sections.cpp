// The tool's line reader and section reader against a reference reading of the
// same bytes: lines split at LF with every CR dropped and Ctrl+Z ending the
// file, capped reads giving the start of the whole line, and a section with
// limits small enough for the input to reach them. The first three bytes set
// the limits; the first line is the marker.
#include "platform/core/textfile.h"
#include "tool/logic/sections.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

// The file's lines as the rules give them.
QByteArrayList referenceLines(QByteArray data)
{
    if (const qsizetype z = data.indexOf('\x1a'); z >= 0)
        data.truncate(z);
    // Bytes after the last LF make a line, even when they are only CRs.
    QByteArrayList lines = data.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        line.removeIf([](char c) { return c == '\r'; });
    return lines;
}

struct Reference {
    bool found = false;
    SectionRead result = SectionRead::EndOfFile;
    QByteArrayList body;
    qsizetype omitted = 0;
};

// The section of `marker`: its lines up to the end line, each cut to what is
// left of the limits. A line left out whole counts one byte for its line break
// (the file's last line too).
Reference referenceSection(const QByteArrayList &lines, const QByteArray &marker, const SectionLimit &limit)
{
    Reference ref;
    const auto start = std::find(lines.begin(), lines.end(), marker);
    if (start == lines.end())
        return ref;
    ref.found = true;
    qsizetype kept = 0;
    for (auto it = start + 1; it != lines.end(); ++it) {
        if (*it == SectionEndLine) {
            ref.result = SectionRead::Complete;
            return ref;
        }
        const qsizetype breakBefore = ref.body.isEmpty() ? 0 : 1;
        const qsizetype room = ref.body.size() < limit.maxLines ? limit.maxBytes - kept - breakBefore : 0;
        if (room <= 0) {
            ref.omitted += it->size() + 1;
            continue;
        }
        const QByteArray line = it->left(std::min(limit.maxLine, room));
        ref.omitted += it->size() - line.size();
        kept += line.size() + breakBefore;
        ref.body.append(line);
    }
    return ref;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray data(reinterpret_cast<const char *>(bytes) + 3, qsizetype(size - 3));
    SectionLimit limit;
    limit.maxBytes = 1 + bytes[0] % 64;
    limit.maxLine = 1 + bytes[1] % 16;
    limit.maxLines = 1 + bytes[2] % 8;

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-sections-%1.ttl").arg(::getpid());
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
            std::abort();
    }
    const QByteArrayList lines = referenceLines(data);

    // Whole reads and capped reads, line by line.
    const qsizetype cap = bytes[1] % 8;
    platform::TextFile file;
    platform::TextFile capped;
    if (!file.open(path) || !capped.open(path))
        std::abort();
    for (const QByteArray &expected : lines) {
        QByteArray line;
        qsizetype dropped = -1;
        if (file.atEnd() || !file.readLine(line) || line != expected)
            std::abort();
        if (capped.atEnd() || !capped.readLine(line, cap, &dropped) || line != expected.left(cap)
            || dropped != expected.size() - line.size())
            std::abort();
    }
    if (!file.atEnd() || !capped.atEnd())
        std::abort();
    file.close();
    capped.close();

    // The first line or a fixed one as the marker, read again from the top.
    const QByteArray marker = lines.isEmpty() || bytes[2] & 0x80 ? QByteArray("==SERVER==") : lines.first();
    if (!file.open(path))
        std::abort();
    QByteArrayList body;
    qsizetype omitted = -1;
    const SectionRead read = readSection(file, marker, body, &omitted, limit);
    const Reference ref = referenceSection(lines, marker, limit);
    if (read != ref.result || body != ref.body || omitted != (ref.found ? ref.omitted : -1))
        std::abort();
    file.close();
    return 0;
}
