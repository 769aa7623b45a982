// The map conversion: any map file converts through the tool's file reader as
// it does through a reference reading of the same bytes (a line ends at LF or
// CR LF, every other CR is dropped, Ctrl+Z ends the file), with one
// "CreateObject(" line per accepted block.
#include "tool/logic/mapconvert.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

class ReferenceReader : public MapLineReader {
public:
    explicit ReferenceReader(QByteArray data)
    {
        const qsizetype stop = data.indexOf('\x1a');
        if (stop >= 0)
            data.truncate(stop);
        if (data.isEmpty())
            return;
        m_lines = data.split('\n');
        if (data.endsWith('\n'))
            m_lines.removeLast();
        for (QByteArray &line : m_lines)
            line.replace('\r', QByteArray());
    }
    bool atEnd() override { return m_next >= m_lines.size(); }
    bool readLine(QByteArray &line) override
    {
        line = atEnd() ? QByteArray() : m_lines.at(m_next++);
        return true;
    }

private:
    QByteArrayList m_lines;
    qsizetype m_next = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-map-%1.map").arg(::getpid());
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
            std::abort();
    }
    MapConversion result;
    if (convertMapFile(path, result))
        std::abort();
    ReferenceReader reference(data);
    MapConversion expected;
    if (!convertMap(reference, expected) || expected.text != result.text || expected.count != result.count)
        std::abort();

    const QByteArrayList lines = result.text.isEmpty() ? QByteArrayList() : result.text.split('\n');
    if (lines.size() != result.count)
        std::abort();
    for (const QByteArray &line : lines)
        if (!line.startsWith("CreateObject("))
            std::abort();
    if (!QByteArrayView(displayUtf8(result.text)).isValidUtf8())
        std::abort();
    return 0;
}
