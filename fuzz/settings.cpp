// settings.ini: any file reads without a fault, and a value written reads back
// as the text written while every other key keeps its value.
#include "platform/core/codepage.h"
#include "platform/core/inifile.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

// A name or value the fuzzer chose, made writable: names hold none of the
// syntax characters, values no blanks or quotes at their ends.
QString pick(const QByteArray &raw, bool name)
{
    QString text = platform::decodeText(raw);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    if (name) {
        for (const QChar c : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('='), QLatin1Char(';')})
            text.remove(c);
    }
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t' || text.front() == u'"' || text.front() == u'\''))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'"' || text.back() == u'\''))
        text.chop(1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // The first byte chooses the code page, the next three lines the section,
    // key and value to write, the rest is the file.
    if (size < 1)
        return 0;
    static const int pages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874};
    platform::setSystemCodePage(pages[bytes[0] % 10]);
    QByteArrayList parts = QByteArray(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1)).split('\n');
    while (parts.size() < 4)
        parts.append(QByteArray());
    const QString section = pick(parts[0], true);
    const QString key = pick(parts[1], true);
    const QString value = pick(parts[2], false);
    const QByteArray file = parts.mid(3).join('\n');
    if (section.isEmpty() || key.isEmpty())
        return 0;

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-settings-%1.ini").arg(::getpid());
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }
    const QString other = QStringLiteral("Other");
    const QString before = platform::TIniFile(path).readString(section, other, QStringLiteral("<none>"));
    platform::TIniFile ini(path);
    ini.writeString(section, key, value);
    if (platform::TIniFile(path).readString(section, key, QStringLiteral("<none>")) != value)
        std::abort();
    if (key.compare(other, Qt::CaseInsensitive) != 0
        && platform::TIniFile(path).readString(section, other, QStringLiteral("<none>")) != before)
        std::abort();
    return 0;
}
