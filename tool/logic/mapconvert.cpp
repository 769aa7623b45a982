#include "mapconvert.h"

#include "platform/core/codepage.h"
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
    // The reader refuses a pipe or a device, which would block the open or never end.
    platform::TextFile file;   // closed by its destructor on every path
    if (!file.open(path)) {
        if (!QFileInfo::exists(path))
            return QStringLiteral("File not found");
        return file.errorString();
    }
    // The lines are shorter than the blocks they come from: room for the file's size,
    // within reason, saves growing the text over and over on a large map.
    constexpr qint64 ReserveLimit = qint64(256) << 20;
    result.text.reserve(result.text.size() + qsizetype(std::min(QFileInfo(path).size(), ReserveLimit)));
    MapFileReader reader(file);
    if (!convertMap(reader, result))
        return file.errorString();
    return std::nullopt;
}

QByteArray displayUtf8(const QByteArray &text)
{
    if (platform::isUtf8(text))
        return text;
    return platform::CodePage::forNumber(1251).decode(text).toUtf8();
}
