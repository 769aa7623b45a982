#pragma once
// The race-map converter: object blocks of an MTA:Race map become "CreateObject(" lines.

#include <QByteArray>
#include <QString>
#include <optional>

// A conversion that accepts more objects than this shows the converter's warning.
constexpr int ObjectLimit = 150;

// Cuts the field in front of `delimiter` off the front of `line`: returns the
// characters before it and leaves `line` with what follows it. A line without
// the delimiter gives all of itself and is left empty.
QByteArray CutField(QByteArray &line, char delimiter);

// The lines of a map file, one after the other; a read past the end gives an empty line.
class MapLineReader {
public:
    virtual ~MapLineReader() = default;
    virtual bool atEnd() = 0;
    // False when the read failed.
    virtual bool readLine(QByteArray &line) = 0;
};

struct MapConversion {
    QByteArray text;   // one "CreateObject(" line per accepted block, LF between them
    int count = 0;     // accepted blocks

    bool overLimit() const { return count > ObjectLimit; }
};

// Reads `reader` to its end and appends every accepted block to `result`.
// False when a read failed; `result` then holds the blocks accepted before it.
bool convertMap(MapLineReader &reader, MapConversion &result);

// Converts the map file at `path` into `result` and closes it again. The failure's
// message when the file cannot be opened or read ("File not found" for a missing one);
// `result` then holds the blocks accepted before it.
std::optional<QString> convertMapFile(const QString &path, MapConversion &result);

// `text` as UTF-8 for display: itself when it is valid UTF-8, else read as Windows-1251,
// the code page of the tool's Russian users.
QByteArray displayUtf8(const QByteArray &text);
