// settings.ini: any file reads without a fault, and a value written reads back
// as the text written while every other key of the file keeps its value.
#include "platform/core/codepage.h"
#include "platform/core/inifile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

// A name or value the fuzzer chose, made writable: names hold none of the
// syntax characters, and nothing has blanks at its ends (the reader trims them).
QString pick(const QByteArray &raw, bool name)
{
    QString text = platform::decodeText(raw);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    if (name) {
        for (const QChar c : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('='), QLatin1Char(';')})
            text.remove(c);
    }
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

QByteArray trimmedBlanks(QByteArray s)
{
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t'))
        s.chop(1);
    return s;
}

// Every section and key name of the file, read by the format's rules
// independently of the reader: lines end at CR LF, LF or CR; a section line
// starts with "[" and its name ends at the first "]"; a key line is anything
// else with "=" that is not a ";" comment. Names in the file's encoding.
QList<std::pair<QString, QString>> namesIn(const QByteArray &file)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = file.startsWith(bom) ? file.mid(bom.size()) : file;
    const bool utf8 = platform::isUtf8(body);
    const auto decode = [&](const QByteArray &b) {
        return utf8 ? QString::fromUtf8(b) : platform::systemCodePage().decode(b);
    };
    QByteArray text = body;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<std::pair<QString, QString>> names;
    QString section;
    bool inSection = false;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = trimmedBlanks(raw);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close > 0) {
                section = decode(trimmedBlanks(line.mid(1, close - 1)));
                inSection = true;
            }
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inSection && eq >= 0 && !line.startsWith(';'))
            names.append({section, decode(trimmedBlanks(line.left(eq)))});
    }
    return names;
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
    QList<std::pair<QString, QString>> others = namesIn(file).mid(0, 64);
    others.append({section, QStringLiteral("Other")});
    // The file is read before the write: an object reads it at its first look-up.
    QStringList before;
    const platform::TIniFile original(path);
    for (const auto &[s, k] : others)
        before.append(original.readString(s, k, QStringLiteral("<none>")));
    platform::TIniFile(path).writeString(section, key, value);
    const platform::TIniFile after(path);
    if (after.readString(section, key, QStringLiteral("<none>")) != value)
        std::abort();
    for (qsizetype i = 0; i < others.size(); ++i) {
        const auto &[s, k] = others.at(i);
        // The written key, under any case of its letters, is not another key.
        if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        if (after.readString(s, k, QStringLiteral("<none>")) != before.at(i))
            std::abort();
    }
    return 0;
}
