#include "nativescan.h"

#include "platform/core/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace nativescan {

namespace {

const QString kBlank = QStringLiteral(" ");

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Whether `text` begins with `tag` (lower case), the letters A to Z matched in either case.
bool startsWithTag(const QString &text, QLatin1String tag)
{
    if (text.size() < tag.size())
        return false;
    for (int i = 0; i < tag.size(); ++i)
        if (asciiLower(text[i].unicode()) != char16_t(tag[i].unicode()))
            return false;
    return true;
}

bool equalsTag(const QString &text, QLatin1String tag)
{
    return text.size() == tag.size() && startsWithTag(text, tag);
}

QString removeTag(QString name, QLatin1String tag)
{
    if (!startsWithTag(name, tag))
        return name;
    name.remove(0, tag.size());
    if (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString getToken(const QString &text, int number, const QString &delimiter)
{
    if (number < 1 || delimiter.isEmpty())
        return {};
    int start = 0;
    for (int field = 1; field < number; ++field) {
        const int at = text.indexOf(delimiter, start);
        if (at < 0)
            return {};
        start = at + int(delimiter.size());
    }
    const int end = text.indexOf(delimiter, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString trimControls(const QString &text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool isNativeLine(const QString &line)
{
    return line.startsWith(QLatin1String("native")) && (line.size() == 6 || line[6] == QLatin1Char(' '));
}

QString completionName(const QString &line)
{
    const int q = int(line.indexOf(QLatin1Char('('))) + 1;
    QString name = q > 8 ? line.mid(7, q - 8) : QString();
    name = removeTag(name, QLatin1String("float:"));
    name = removeTag(name, QLatin1String("file:"));
    return removeTag(name, QLatin1String("bool:"));
}

QString parameterText(const QString &line)
{
    const int q = int(line.indexOf(QLatin1Char('('))) + 1;
    const int r = int(line.indexOf(QLatin1Char(')'))) + 1;
    return r > q + 1 ? line.mid(q, r - q - 1) : QString();
}

QString listName(const QString &line)
{
    QString field = getToken(line, 2, kBlank);
    if (equalsTag(field, QLatin1String("float:")) || equalsTag(field, QLatin1String("file:"))
        || equalsTag(field, QLatin1String("bool:")))
        field = getToken(line, 3, kBlank);
    const int paren = int(field.indexOf(QLatin1Char('(')));
    if (paren < 0)
        return {};
    field.truncate(paren);
    const int colon = int(field.indexOf(QLatin1Char(':')));
    return colon < 0 ? field : field.mid(colon + 1);
}

QString hintText(const QString &parameterText)
{
    if (parameterText.isEmpty())
        return quoted(QStringLiteral("/* No parameters expected */"));
    const QStringList fields = parameterText.split(QLatin1Char(','));
    int count = 0;
    while (count < fields.size() && !fields[count].isEmpty())
        ++count;
    QString hint;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            hint += QLatin1Char(',');
        hint += quoted(i + 1 < count ? fields[i] + QLatin1Char(',') : fields[i]);
    }
    return hint;
}

NativeDecl parseNative(const QString &line)
{
    NativeDecl d;
    d.completionName = completionName(line);
    d.parameterText = parameterText(line);
    d.listName = listName(line);
    d.completionItem = QStringLiteral("native \\column{}\\style{+B}") + d.completionName + QStringLiteral("\\style{-B}(")
                       + d.parameterText + QLatin1Char(')');
    d.hintText = hintText(d.parameterText);
    return d;
}

QString decodeInclude(const QByteArray &data)
{
    return platform::decodeText(data);
}

void appendIncludeFile(IncludeLists &lists, const QString &fileName, const QByteArray &data, bool first)
{
    if (!first) {
        lists.rows << kBlank;
        lists.statusTexts << QString();
    }
    lists.rows << kBlank << QStringLiteral(" // ") + fileName << kBlank;
    lists.statusTexts << QString() << QStringLiteral("Functions from file: ") + fileName << QString();

    const QString text = decodeInclude(data);
    const QChar *chars = text.constData();
    const int size = int(text.size());
    int pos = 0;
    while (pos < size) {
        int end = pos;
        while (end < size && chars[end] != QLatin1Char('\n') && chars[end] != QLatin1Char('\r'))
            ++end;
        // Only a line whose first visible word is "native" is worth trimming.
        int first = pos;
        while (first < end && chars[first].unicode() <= 32)
            ++first;
        if (end - first >= 6 && QStringView(chars + first, 6) == QLatin1String("native")) {
            const QString line = trimControls(text.mid(first, end - first));
            if (isNativeLine(line)) {
                const NativeDecl d = parseNative(line);
                lists.items << d.completionItem;
                lists.inserts << d.completionName;
                lists.names << d.completionName;
                lists.hints << d.hintText;
                if (!d.listName.contains(QLatin1String("operator"))) {
                    lists.rows << d.listName;
                    lists.statusTexts << QLatin1Char('[') + fileName + QStringLiteral("]  ") + line;
                }
            }
        }
        pos = end + 1;
        if (end < size && chars[end] == QLatin1Char('\r') && pos < size && chars[pos] == QLatin1Char('\n'))
            ++pos;
    }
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
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace nativescan
