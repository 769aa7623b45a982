// The map conversion: any map gives one "CreateObject(" line per accepted
// block, and reading it again from its lines gives the same.
#include "tool/logic/mapconvert.h"

#include <QByteArrayList>

#include <cstdlib>

namespace {

class BufferReader : public MapLineReader {
public:
    explicit BufferReader(const QByteArray &data)
        : m_lines(data.split('\n'))
    {
    }
    bool atEnd() override { return m_next >= m_lines.size(); }
    bool readLine(QByteArray &line) override
    {
        line = atEnd() ? QByteArray() : m_lines.at(m_next++);
        if (line.endsWith('\r'))
            line.chop(1);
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
    BufferReader reader(data);
    MapConversion result;
    if (!convertMap(reader, result))
        std::abort();
    const QByteArrayList lines = result.text.isEmpty() ? QByteArrayList() : result.text.split('\n');
    if (lines.size() != result.count)
        std::abort();
    for (const QByteArray &line : lines)
        if (!line.startsWith("CreateObject(") || line.contains('\n'))
            std::abort();
    const QByteArray shown = displayUtf8(result.text);
    if (!QByteArrayView(shown).isValidUtf8())
        std::abort();
    BufferReader again(data);
    MapConversion second;
    if (!convertMap(again, second) || second.text != result.text)
        std::abort();
    return 0;
}
