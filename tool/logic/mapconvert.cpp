#include "mapconvert.h"

#include "platform/core/textfile.h"

#include <QByteArrayView>
#include <QFileInfo>

#include <algorithm>

namespace {

// The field in front of `delimiter`, or all of `rest` when it holds none.
QByteArrayView cut(QByteArrayView &rest, char delimiter)
{
    const qsizetype at = rest.indexOf(delimiter);
    if (at < 0) {
        const QByteArrayView field = rest;
        rest = {};
        return field;
    }
    const QByteArrayView field = rest.first(at);
    rest = rest.sliced(at + 1);
    return field;
}

QByteArrayView skip(QByteArrayView line, qsizetype count)
{
    return line.size() > count ? line.sliced(count) : QByteArrayView();
}

// Windows-1252's characters for 0x80..0x9F; the five it leaves undefined map to the C1 controls.
const char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QByteArray CutField(QByteArray &line, char delimiter)
{
    QByteArrayView rest(line);
    const QByteArray field = cut(rest, delimiter).toByteArray();
    line = rest.toByteArray();
    return field;
}

bool convertMap(MapLineReader &reader, MapConversion &result)
{
    static const QByteArray objectEnd("  </object>");
    static const QByteArray factorNext("*(90/1.56), ");
    static const QByteArray factorLast("*(90/1.56));");

    QByteArray first, opening, position, rotation, model, last;
    while (!reader.atEnd()) {
        if (!reader.readLine(first))
            return false;
        if (!first.isEmpty())
            continue;
        // Five more lines with no end test between them; the element's opening line is never examined.
        if (!reader.readLine(opening) || !reader.readLine(position) || !reader.readLine(rotation)
            || !reader.readLine(model) || !reader.readLine(last))
            return false;
        if (last != objectEnd)
            continue;

        ++result.count;
        QByteArrayView rest = skip(position, 14);
        const QByteArrayView x = cut(rest, ' ');
        const QByteArrayView y = cut(rest, ' ');
        const QByteArrayView z = cut(rest, '<');
        rest = skip(rotation, 14);
        const QByteArrayView r1 = cut(rest, ' ');
        const QByteArrayView r2 = cut(rest, ' ');
        const QByteArrayView r3 = cut(rest, '<');
        rest = skip(model, 11);
        const QByteArrayView m = cut(rest, '<');

        QByteArray &out = result.text;
        if (!out.isEmpty())
            out.append('\n');
        out.append("CreateObject(").append(m).append(", ").append(x).append(", ").append(y)
            .append(", ").append(z).append(", ").append(r3).append(factorNext).append(r2)
            .append(factorNext).append(r1).append(factorLast);
    }
    return true;
}

namespace {

class MapFileReader : public MapLineReader {
public:
    explicit MapFileReader(platform::TextFile &file) : m_file(file) {}
    bool atEnd() override { return m_file.atEnd(); }
    bool readLine(QByteArray &line) override { return m_file.readLine(line); }

private:
    platform::TextFile &m_file;
};

} // namespace

std::optional<QString> convertMapFile(const QString &path, MapConversion &result)
{
    // A pipe or a device would block the open or never end; only plain files and
    // folders (which the open refuses) go to the reader.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return QStringLiteral("Unable to open %1: not a regular file").arg(path);

    platform::TextFile file;   // closed by its destructor on every path
    if (!file.open(path)) {
        if (!QFileInfo::exists(path))
            return QStringLiteral("File not found");
        return file.errorString();
    }
    // The lines are shorter than the blocks they come from: room for the file's size,
    // within reason, saves growing the text over and over on a large map.
    constexpr qint64 ReserveLimit = qint64(256) << 20;
    result.text.reserve(result.text.size() + qsizetype(std::min(info.size(), ReserveLimit)));
    MapFileReader reader(file);
    if (!convertMap(reader, result))
        return file.errorString();
    return std::nullopt;
}

QByteArrayList MapConversion::lines() const
{
    return text.isEmpty() ? QByteArrayList() : text.split('\n');
}

QByteArray displayUtf8(const QByteArray &text)
{
    if (QByteArrayView(text).isValidUtf8())
        return text;
    QString wide(text.size(), Qt::Uninitialized);
    QChar *out = wide.data();
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b));
    }
    return wide.toUtf8();
}
