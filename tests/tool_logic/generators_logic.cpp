/*
 * Tests for the race-map converter, displayUtf8 and the pickup helpers. Map text reaches
 * convertMap through BytesReader, an in-memory MapLineReader that can be made to fail on a chosen
 * read, while convertMapFile runs on real files in a temporary folder so the file reader's own
 * line rules apply. The convert helper runs one conversion and expects it to succeed. linesOf
 * splits the produced text back into one line per accepted object, so counts and lines can be
 * compared. The pickup tests check the index-to-model table and the AddStaticPickup line built
 * from raw coordinate texts.
 */
#include "tool/logic/mapconvert.h"
#include "support/testfiles.h"
#include "tool/logic/pickup.h"

#include <gtest/gtest.h>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The converted lines, one per accepted block.
QByteArrayList linesOf(const MapConversion &result)
{
    // QByteArray::split on an empty array yields one empty element, so empty text is mapped to an
    // empty list to make zero objects give zero lines.
    return result.text.isEmpty() ? QByteArrayList() : result.text.split('\n');
}

// Lines split at LF; reads past the end give empty lines.
class BytesReader : public MapLineReader {
public:
    // failAfter is the zero-based index of the read that returns false; the default -1 never
    // fails.
    explicit BytesReader(const QByteArray &text, int failAfter = -1)
        : m_failAfter(failAfter)
    {
        // Without this early return, split would turn empty text into one empty line and atEnd
        // would report a line to read.
        if (text.isEmpty())
            return;
        m_lines = text.split('\n');
        // A final LF would leave an empty last element after split, so "a\n" would read as two
        // lines; dropping it makes it one.
        if (text.endsWith('\n'))
            m_lines.removeLast();
    }
    bool atEnd() override { return m_next >= m_lines.size(); }
    bool readLine(QByteArray &line) override
    {
        // The counter advances only when a failure is armed, because of the short-circuit; with
        // failAfter 14, reads 0 to 13 succeed and the fifteenth returns false.
        if (m_failAfter >= 0 && m_reads++ == m_failAfter)
            return false;
        line = m_next < m_lines.size() ? m_lines[m_next++] : QByteArray();
        return true;
    }

private:
    QByteArrayList m_lines;
    qsizetype m_next = 0;
    int m_failAfter;
    int m_reads = 0;
};

QByteArray block(const QByteArray &position, const QByteArray &rotation, const QByteArray &model)
{
    return "\n  <object name=\"o\">\n    <position>" + position + "</position>\n    <rotation>" + rotation
           + "</rotation>\n    <model>" + model + "</model>\n  </object>\n";
}

// Each block is six lines: an empty one, the object tag, position, rotation, model and the closing
// tag.
const QByteArray worked = block("2411.9 -2098.9 12.6", "0.1 0.2 0.3", "3095");
// Rotation "0.1 0.2 0.3" comes out as 0.3, 0.2, 0.1, each followed by the same multiplier text,
// while the position keeps its order.
const QByteArray workedLine =
    "CreateObject(3095, 2411.9, -2098.9, 12.6, 0.3*(90/1.56), 0.2*(90/1.56), 0.1*(90/1.56));";

MapConversion convert(const QByteArray &text)
{
    BytesReader reader(text);
    MapConversion result;
    EXPECT_TRUE(convertMap(reader, result));
    return result;
}

} // namespace

TEST(CutField, TakesTheTextBeforeTheDelimiterAndLeavesTheRest)
{
    struct Case { QByteArray line; char delimiter; QByteArray field; QByteArray rest; };
    const Case cases[] = {
        {"1.5 2.5 3", ' ', "1.5", "2.5 3"},
        {"3</position>", '<', "3", "/position>"},
        {" 2.5", ' ', "", "2.5"},
        {"3095", '<', "3095", ""},      // runs out before the delimiter: the rest of the line
        {"", ' ', "", ""},
        {"a<b c", ' ', "a<b", "c"},     // only the given delimiter counts
    };
    for (const Case &c : cases) {
        QByteArray line = c.line;
        EXPECT_EQ(CutField(line, c.delimiter), c.field) << c.line.constData();
        EXPECT_EQ(line, c.rest) << c.line.constData();
    }
}

TEST(ConvertMap, WorkedExampleGivesOneLineWithTheRotationReversed)
{
    const MapConversion result = convert("<map>\n" + worked + "</map>\n");
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(linesOf(result), QByteArrayList{workedLine});
    EXPECT_FALSE(result.overLimit());
    // Empty input still converts successfully and yields no objects.
    EXPECT_EQ(convert(QByteArray()).count, 0);
}

TEST(ConvertMap, WarnsOnlyAboveTheObjectLimitAndKeepsEveryLine)
{
    // For each count, every block becomes a line whether or not overLimit is set, and overLimit
    // follows objects > ObjectLimit.
    for (const int objects : {150, 151}) {
        const MapConversion result = convert(worked.repeated(objects));
        EXPECT_EQ(result.count, objects);
        EXPECT_EQ(linesOf(result).size(), objects);
        EXPECT_EQ(result.overLimit(), objects > ObjectLimit);
    }
}

TEST(ConvertMap, BlocksThatDoNotFitAreDroppedAndTheNextOneIsStillFound)
{
    const QByteArray pos = "    <position>1 2 3</position>\n";
    const QByteArray rot = "    <rotation>4 5 6</rotation>\n";
    const QByteArray mod = "    <model>7</model>\n";
    struct Case { const char *what; QByteArray text; int count; };
    // A block is accepted only if its first line is empty and its sixth is exactly "  </object>";
    // a rejected block must not stop the search for the next.
    const Case cases[] = {
        {"line 1 a single space", " \n  <object>\n" + pos + rot + mod + "  </object>\n", 0},
        {"line 1 a tab", "\t\n  <object>\n" + pos + rot + mod + "  </object>\n", 0},
        {"line 6 with a trailing space", "\n  <object>\n" + pos + rot + mod + "  </object> \n" + worked, 1},
        {"line 6 indented by a tab", "\n  <object>\n" + pos + rot + mod + "\t</object>\n" + worked, 1},
        {"line 6 closing another element", "\n  <object>\n" + pos + rot + mod + "  </marker>\n" + worked, 1},
        {"a short element swallows the next block", "\n  <marker>\n  </marker>" + worked, 0},
        {"the file ends inside a block", worked + "\n  <object>\n" + pos + rot, 1},
        {"the last line has no line break", worked + worked.chopped(1), 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convert(c.text).count, c.count) << c.what;
}

TEST(ConvertMap, CopiesTheFieldsAsTextWhateverTheyHold)
{
    struct Case { const char *what; QByteArray text; QByteArray line; };
    // Fields are taken at fixed offsets and cut at spaces, with the last cut at '<', so the text
    // is copied with no check on what it holds.
    const Case cases[] = {
        {"position and rotation swapped",
         "\n  <object>\n    <rotation>0.1 0.2 0.3</rotation>\n    <position>1 2 3</position>\n"
         "    <model>5</model>\n  </object>\n",
         "CreateObject(5, 0.1, 0.2, 0.3, 3*(90/1.56), 2*(90/1.56), 1*(90/1.56));"},
        {"two blanks after X", block("1  2 3", "4 5 6", "7"),
         "CreateObject(7, 1, , 2 3, 6*(90/1.56), 5*(90/1.56), 4*(90/1.56));"},
        {"position indented by six", "\n  <object>\n      <position>1 2 3</position>\n"
                                     "    <rotation>4 5 6</rotation>\n    <model>7</model>\n  </object>\n",
         "CreateObject(7, n>1, 2, 3, 6*(90/1.56), 5*(90/1.56), 4*(90/1.56));"},
        {"letters, commas and long numbers", block("a,b 1.23456789012345 -0", "x y z", "12ab"),
         "CreateObject(12ab, a,b, 1.23456789012345, -0, z*(90/1.56), y*(90/1.56), x*(90/1.56));"},
        {"a cut that runs out takes the rest", block("1", "4 5", "7"),
         "CreateObject(7, 1</position>, , , *(90/1.56), 5</rotation>*(90/1.56), 4*(90/1.56));"},
        {"no closing tags", "\n  <object>\n    <position>1 2\n    <rotation>4\n    <model>7\n  </object>\n",
         "CreateObject(7, 1, 2, , *(90/1.56), *(90/1.56), 4*(90/1.56));"},
        {"lines shorter than the skipped part",
         "\n  <object>\n\n    <rot\n    <mo\n  </object>\n",
         "CreateObject(, , , , *(90/1.56), *(90/1.56), *(90/1.56));"},
    };
    for (const Case &c : cases) {
        const MapConversion result = convert(c.text);
        EXPECT_EQ(result.count, 1) << c.what;
        EXPECT_EQ(result.text, c.line) << c.what;
    }
}

TEST(ConvertMap, AFailedReadKeepsTheObjectsConvertedBeforeIt)
{
    // Two six-line blocks take 12 reads; the fifteenth read fails.
    BytesReader reader(worked.repeated(3), 14);   // fails on line 3 of the third block
    MapConversion result;
    EXPECT_FALSE(convertMap(reader, result));
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(linesOf(result), QByteArrayList(2, workedLine));
}

TEST(ConvertMapFile, ReadsTheFileWithTheToolsLineRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { const char *what; QByteArray bytes; int count; };
    // CR LF pairs must read as plain line breaks, giving both blocks.
    QByteArray crlf = worked.repeated(2);
    crlf.replace("\n", "\r\n");
    // With CR alone, the whole text is one line, so no block's empty first line is found.
    QByteArray crOnly = worked.repeated(2);
    crOnly.replace('\n', '\r');
    QByteArray binary(4096, '\0');
    // The bytes cycle through every value below 251, including NULs and line breaks, and no object
    // must be found in them.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    const Case cases[] = {
        {"empty", "", 0},
        {"CR LF", crlf, 2},
        {"CR alone reads as one line", crOnly, 0},
        {"Ctrl+Z ends the file", worked + "\x1a" + worked, 1},
        {"no final line break", worked.chopped(1), 1},
        {"one-line attributes", "<map>\n<object id=\"a\" posX=\"1\" posY=\"2\" posZ=\"3\" model=\"4\"/>\n</map>\n", 0},
        {"binary", binary, 0},
        {"a megabyte line", QByteArray(1 << 20, 'x') + "\n" + worked + "\n" + QByteArray(1 << 20, ' '), 1},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("m.map"));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        MapConversion result;
        // convertMapFile returns std::nullopt on success and a failure text otherwise.
        EXPECT_EQ(convertMapFile(path, result), std::nullopt) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        EXPECT_EQ(linesOf(result).size(), c.count) << c.what;
    }
}

TEST(ConvertMapFile, AFileThatCannotBeOpenedGivesItsFailure)
{
    QTemporaryDir dir;
    MapConversion result;
    // A missing file gives this fixed text; the other failures below must name the path.
    EXPECT_EQ(convertMapFile(dir.filePath(QStringLiteral("gone.map")), result), QStringLiteral("File not found"));
    // A folder cannot be read; a pipe with no writer or an endless device must not block.
    const QString fifo = dir.filePath(QStringLiteral("pipe.map"));
    // mkfifo returns 0 on success; the FIFO has no writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {dir.path(), fifo, QStringLiteral("/dev/zero")}) {
        const std::optional<QString> failure = convertMapFile(path, result);
        ASSERT_TRUE(failure.has_value()) << path.toStdString();
        EXPECT_TRUE(failure->contains(path)) << failure->toStdString();
    }
    // No failed path adds objects to the shared result.
    EXPECT_EQ(result.count, 0);
}

TEST(DisplayUtf8, KeepsUtf8AndReadsOtherBytesAsWindows1251)
{
    // Valid UTF-8, line breaks included, passes through byte for byte.
    EXPECT_EQ(displayUtf8("a\nb \xc3\xa9"), QByteArray("a\nb \xc3\xa9"));
    // Not Latin-1: 0x88 is the euro sign and 0xE9 "й"; 0x98, undefined, still shows as a character.
    EXPECT_EQ(displayUtf8("\x88\xe9\x98"), QStringLiteral("\u20ac\u0439\u0098").toUtf8());
}

TEST(Pickup, TableMapsListIndexesToModelIds)
{
    // The game's pickup models of the 26 items, in list order.
    const int models[] = {342, 343, 344, 346, 347, 348, 349, 350, 351, 352, 372, 353, 355,
                          356, 357, 358, 359, 360, 361, 362, 363, 365, 366, 367, 368, 370};
    // The table has exactly one entry per list index.
    ASSERT_EQ(PickupModelTable.size(), std::size(models));
    for (int index = 0; index < int(std::size(models)); ++index)
        EXPECT_EQ(pickupModelFor(index, 99), models[index]) << index;
    // Outside the list the model chosen before stays.
    EXPECT_EQ(pickupModelFor(-1, 99), 99);
    EXPECT_EQ(pickupModelFor(26, 99), 99);
    EXPECT_STREQ(PickupModelTable[10].text, "Tec 9");
    EXPECT_STREQ(PickupModelTable[17].text, "Ракетная установка с самонаведением");
}

TEST(Pickup, LineCopiesTheCoordinateTextsUnchanged)
{
    struct Case { int model; const char *x, *y, *z, *line; };
    const Case cases[] = {
        {0, "0.0", "0.0", "0.0", "AddStaticPickup(0, 15, 0.0, 0.0, 0.0);"},
        {342, "", "0.0", "0.0", "AddStaticPickup(342, 15, , 0.0, 0.0);"},
        {372, "1,5", " 2 ", "abc", "AddStaticPickup(372, 15, 1,5,  2 , abc);"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addStaticPickupLine(c.model, QString::fromUtf8(c.x), QString::fromUtf8(c.y),
                                      QString::fromUtf8(c.z)),
                  QString::fromUtf8(c.line));
}
