/*
 * Picks the native declarations out of include files and serves the function list and the
 * completion popups from them. appendFile splits each decoded file at CR, LF or CR LF and trims
 * every line. It keeps each line whose first blank-delimited field is "native", storing it once in
 * its file's buffer with the offsets of its names and parameters. Rows are kept as owner codes, so
 * every list, status, completion and hint text is rebuilt from the stored line when it is read.
 */
#include "nativescan.h"

#include "platform/core/codepage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace nativescan {

namespace {

// Row owner codes: this value marks a blank row, -1 - file (-1, -2, ...) marks a file's header,
// and 0 upward marks a declaration, so the three never meet.
constexpr int kBlankRow = std::numeric_limits<int>::min();

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Whether `text` begins with `tag` (lower case), the letters A to Z matched in either case.
bool startsWithTag(QStringView text, QLatin1String tag)
{
    if (text.size() < tag.size())
        return false;
    for (int i = 0; i < tag.size(); ++i)
        if (asciiLower(text[i].unicode()) != char16_t(tag[i].unicode()))
            return false;
    return true;
}

bool equalsTag(QStringView text, QLatin1String tag)
{
    return text.size() == tag.size() && startsWithTag(text, tag);
}

// Cuts `tag` and one blank after it from the front of `name`, which lies in `line`. A name without
// the tag is left as it is.
void removeTag(QStringView line, Span &name, QLatin1String tag)
{
    if (!startsWithTag(name.of(line), tag))
        return;
    name.start += int(tag.size());
    name.length -= int(tag.size());
    if (name.length > 0 && line[name.start] == QLatin1Char(' ')) {
        ++name.start;
        --name.length;
    }
}

// `part` must be a view into `line`, since its start is the distance between the two data
// pointers.
Span spanIn(QStringView line, QStringView part)
{
    return {int(part.data() - line.data()), int(part.size())};
}

} // namespace

// Adjacent delimiters make empty fields: in "a  b", field 2 is empty and field 3 is "b".
QStringView GetToken(QStringView text, int number, QStringView delimiter)
{
    if (number < 1 || delimiter.isEmpty())
        return {};
    qsizetype start = 0;
    for (int field = 1; field < number; ++field) {
        const qsizetype at = text.indexOf(delimiter, start);
        if (at < 0)
            return {};
        start = at + delimiter.size();
    }
    const qsizetype end = text.indexOf(delimiter, start);
    return text.mid(start, end < 0 ? text.size() - start : end - start);
}

QStringView Tkn(QStringView text, int number)
{
    return GetToken(text, number, u" ");
}

QStringView trimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

bool isNativeLine(QStringView line)
{
    // The first field must equal "native" exactly, so "natives foo(" or "native:foo(" is not a
    // declaration.
    return Tkn(line, 1) == QLatin1String("native");
}

NativeParts parseNative(QStringView line)
{
    NativeParts parts;
    const int q = int(line.indexOf(QLatin1Char('('))) + 1;   // positions from 1, 0 when absent
    const int r = int(line.indexOf(QLatin1Char(')'))) + 1;
    // The name runs from index 7, just past "native ", to the "(". In "native foo(a)" the "(" is
    // at position 11, giving {7, 3}, which is "foo". A "(" at position 8 or earlier leaves the
    // name empty.
    if (q > 8)
        parts.completionName = {7, q - 8};
    // Each tag is tried once, in this order, so "float: foo(" becomes "foo".
    removeTag(line, parts.completionName, QLatin1String("float:"));
    removeTag(line, parts.completionName, QLatin1String("file:"));
    removeTag(line, parts.completionName, QLatin1String("bool:"));
    // A character must stand between "(" and ")". "foo()" or a ")" before the "(" gives empty
    // parameters. For "native foo(a)", r is 13 and the text is {11, 1}, which is "a".
    if (r > q + 1)
        parts.parameterText = {q, r - q - 1};

    // In "native float: Foo(a)" the tag is its own field, so field 3, "Foo(a)", is read. "native
    // float:Foo(a)" keeps field 2 and drops "float" at the colon.
    QStringView field = Tkn(line, 2);
    if (equalsTag(field, QLatin1String("float:")) || equalsTag(field, QLatin1String("file:"))
        || equalsTag(field, QLatin1String("bool:")))
        field = Tkn(line, 3);
    const qsizetype paren = field.indexOf(QLatin1Char('('));
    // A field with no "(", as in "native foo (a)", leaves the list name empty.
    if (paren >= 0) {
        field.truncate(paren);
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            field = field.mid(colon + 1);
        parts.listName = spanIn(line, field);
    }
    return parts;
}

QString completionItem(QStringView completionName, QStringView parameterText)
{
    static const QLatin1String before("native \\column{}\\style{+B}");
    static const QLatin1String between("\\style{-B}(");
    QString item;
    item.reserve(before.size() + completionName.size() + between.size() + parameterText.size() + 1);
    item.append(before).append(completionName).append(between).append(parameterText).append(QLatin1Char(')'));
    return item;
}

QString hintText(QStringView parameterText)
{
    if (parameterText.isEmpty())
        return QStringLiteral("\"/* No parameters expected */\"");
    // The fields up to the first empty one, as GetToken of the text, n and "," gives them,
    // each quoted, all but the last with its comma inside the quotes.
    QString hint;
    hint.reserve(parameterText.size() + 8);
    qsizetype start = 0;
    // For the text a,b the hint reads "a,","b". A field ends the list when it is the last one or
    // the next one is empty, so a,,b and a, both give just "a". An empty first field, as in ,a,
    // gives an empty hint.
    while (start <= parameterText.size()) {
        const qsizetype comma = parameterText.indexOf(QLatin1Char(','), start);
        const qsizetype end = comma < 0 ? parameterText.size() : comma;
        if (end == start)
            break;
        if (!hint.isEmpty())
            hint.append(QLatin1String(",\""));
        else
            hint.append(QLatin1Char('"'));
        hint.append(parameterText.mid(start, end - start));
        const bool last = comma < 0 || comma + 1 == parameterText.size() || parameterText[comma + 1] == QLatin1Char(',');
        hint.append(last ? QLatin1String("\"") : QLatin1String(",\""));
        if (last)
            break;
        start = comma + 1;
    }
    return hint;
}

QString decodeInclude(const QByteArray &data)
{
    return platform::decodeText(data);
}


void IncludeScan::appendFile(const QString &fileName, const QByteArray &data)
{
    const int file = int(m_files.size());
    // Each file but the first is set apart by one more blank row. Then come a blank, the header
    // and a blank, and the file's declarations follow.
    if (file > 0)
        m_rowOwners.push_back(kBlankRow);
    m_rowOwners.insert(m_rowOwners.end(), {kBlankRow, -1 - file, kBlankRow});
    m_files.push_back({fileName, QByteArray(), QString(), false});
    File &store = m_files.back();

    const QString text = decodeInclude(data);
    const QChar *chars = text.constData();
    const int size = int(text.size());
    // The choice is made on the whole decoded text, so one character above 0xFF anywhere in the
    // file makes every stored line of that file wide.
    store.isWide = std::any_of(chars, chars + size, [](QChar c) { return c.unicode() > 0xFF; });
    // Room for the whole text, given back at the end: appends never move what is there.
    if (store.isWide)
        store.wide.reserve(size);
    else
        store.latin.reserve(size);

    int pos = 0;
    while (pos < size) {
        const QStringView rest(chars + pos, size - pos);
        // A line ends at its first CR, else at its LF, else at the end of the text, so a lone CR
        // also ends a line.
        qsizetype lf = rest.indexOf(QLatin1Char('\n'));
        if (lf < 0)
            lf = rest.size();
        const qsizetype cr = rest.left(lf).indexOf(QLatin1Char('\r'));
        const int end = pos + int(cr < 0 ? lf : cr);
        const QStringView line = trimControls(QStringView(chars + pos, end - pos));
        if (line.startsWith(QLatin1String("native")) && isNativeLine(line)) {
            const NativeParts parts = parseNative(line);
            const int index = int(m_declarations.size());
            if (store.isWide) {
                m_declarations.push_back({file, int(store.wide.size()), int(line.size()), parts});
                store.wide.append(line);
            } else {
                m_declarations.push_back({file, int(store.latin.size()), int(line.size()), parts});
                const qsizetype at = store.latin.size();
                store.latin.resize(at + line.size());
                char *out = store.latin.data() + at;
                // Every character here is at most 0xFF, so the narrowing keeps it exactly.
                for (qsizetype i = 0; i < line.size(); ++i)
                    out[i] = char(line[i].unicode());
            }
            // A list name containing "operator" gets no list row but stays a completion entry, so
            // rowCount and count do not pair up.
            if (!parts.listName.of(line).contains(QLatin1String("operator")))
                m_rowOwners.push_back(index);
        }
        pos = end + 1;
        // For "x", CR, LF, "y", the line ends at the CR and pos then skips the LF, so CR LF counts
        // as one break.
        if (end < size && chars[end] == QLatin1Char('\r') && pos < size && chars[pos] == QLatin1Char('\n'))
            ++pos;
    }
    store.latin.squeeze();
    store.wide.squeeze();
}

QString IncludeScan::line(const Declaration &d) const
{
    const File &file = m_files[size_t(d.file)];
    if (file.isWide)
        return file.wide.mid(d.line, d.length);
    return QString::fromLatin1(file.latin.constData() + d.line, d.length);
}

QString IncludeScan::row(int index) const
{
    const int owner = m_rowOwners[size_t(index)];
    if (owner == kBlankRow)
        return QStringLiteral(" ");
    if (owner < 0)
        return QStringLiteral(" // ") + m_files[size_t(-1 - owner)].name;
    const Declaration &d = m_declarations[size_t(owner)];
    return d.parts.listName.of(line(d)).toString();
}

QString IncludeScan::statusText(int row) const
{
    const int owner = m_rowOwners[size_t(row)];
    if (owner == kBlankRow)
        return {};
    if (owner < 0)
        return QStringLiteral("Functions from file: ") + m_files[size_t(-1 - owner)].name;
    const Declaration &d = m_declarations[size_t(owner)];
    const QString &name = m_files[size_t(d.file)].name;
    QString text;
    text.reserve(name.size() + 3 + d.length);
    // For the file a.inc and the line native foo(x), the text is [a.inc], two blanks, then native
    // foo(x).
    text.append(QLatin1Char('[')).append(name).append(QLatin1String("]  ")).append(line(d));
    return text;
}

QString IncludeScan::completionName(int index) const
{
    const Declaration &d = m_declarations[size_t(index)];
    return d.parts.completionName.of(line(d)).toString();
}

QString IncludeScan::completionItem(int index) const
{
    const Declaration &d = m_declarations[size_t(index)];
    const QString text = line(d);
    return nativescan::completionItem(d.parts.completionName.of(text), d.parts.parameterText.of(text));
}

QString IncludeScan::hintText(int index) const
{
    const Declaration &d = m_declarations[size_t(index)];
    return nativescan::hintText(d.parts.parameterText.of(line(d)));
}

QStringList includeFileNames(const QString &folder)
{
    const QDir dir(folder);
    QStringList names;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::NoSort);
    for (const QString &name : entries)
        if (name.endsWith(QLatin1String(".inc"), Qt::CaseInsensitive) && QFileInfo(dir.filePath(name)).isFile())
            names << name;
    // Names that are equal without case fall back to exact order, so "A.inc" comes before "a.inc"
    // and the order is the same on every run.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace nativescan
