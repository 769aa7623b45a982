#include "inifile.h"

#include "error.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <climits>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One line of the file as it lies on disk: its text and the break that ends it
// ("" for a last line without one).
struct Line {
    QByteArray text;
    QByteArray eol;
};

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    QString name;    // section or key name, trimmed
    QString value;   // a key's raw value, not yet trimmed
    int valueAt = 0; // byte offset of the value in the line's text
};

const QByteArray utf8Bom("\xEF\xBB\xBF");

QList<Line> splitLines(const QByteArray &data)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data.at(i);
        if (c != '\n' && c != '\r')
            continue;
        const qsizetype eolLen = (c == '\r' && i + 1 < n && data.at(i + 1) == '\n') ? 2 : 1;
        lines.append({data.mid(start, i - start), data.mid(i, eolLen)});
        i += eolLen - 1;
        start = i + 1;
    }
    if (start < n)
        lines.append({data.mid(start), QByteArray()});
    return lines;
}

QByteArray joinLines(const QList<Line> &lines)
{
    QByteArray out;
    for (const Line &line : lines)
        out += line.text + line.eol;
    return out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t'))
        ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t'))
        --e;
    return s.mid(b, e - b);
}

// Each line is UTF-8 when it is valid UTF-8, else Latin-1, so a file of either
// kind (or one mixing them) reads as it was meant.
QString decodeLine(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(utf8.decode(bytes));
    return !utf8.hasError();
}

bool sameName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// Syntax characters are ASCII, so the raw bytes locate them in either encoding.
Parsed parseLine(const QByteArray &text, bool first)
{
    Parsed p;
    qsizetype i = (first && text.startsWith(utf8Bom)) ? utf8Bom.size() : 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i >= text.size() || text.at(i) == ';')
        return p;
    if (text.at(i) == '[') {
        const qsizetype close = text.indexOf(']', i + 1);
        if (close < 0)
            return p;
        p.kind = Kind::Section;
        p.name = trimBlanks(decodeLine(text.mid(i + 1, close - i - 1)));
        return p;
    }
    const qsizetype eq = text.indexOf('=', i);
    if (eq < 0)
        return p;
    p.kind = Kind::Key;
    p.name = trimBlanks(decodeLine(text.mid(i, eq - i)));
    p.valueAt = int(eq + 1);
    p.value = decodeLine(text.mid(eq + 1));
    return p;
}

// Index of the first section named `section`, or -1.
qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines.at(i).text, i == 0);
        if (p.kind == Kind::Section && sameName(p.name, section))
            return i;
    }
    return -1;
}

std::optional<QString> lookUp(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<Line> lines = splitLines(file.readAll());
    const qsizetype s = findSection(lines, section);
    if (s < 0)
        return std::nullopt;
    for (qsizetype i = s + 1; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines.at(i).text, false);
        if (p.kind == Kind::Section)
            break;
        if (p.kind == Kind::Key && sameName(p.name, key)) {
            QString value = trimBlanks(p.value);
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
                && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<int> parseInteger(const QString &s)
{
    if (s.size() > 2 && s.at(0) == u'0' && (s.at(1) == u'x' || s.at(1) == u'X')) {
        quint64 v = 0;
        for (qsizetype j = 2; j < s.size(); ++j) {
            const int digit = hexDigit(s.at(j).unicode());
            if (digit < 0)
                return std::nullopt;
            v = v * 16 + quint64(digit);
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        return int(quint32(v)); // "0xFFFFFFFF" is -1, as a 32-bit register holds it
    }
    qsizetype i = (s.startsWith(u'-') || s.startsWith(u'+')) ? 1 : 0;
    if (i >= s.size())
        return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s.at(j) < u'0' || s.at(j) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A line break inside a name or value would start a line of its own.
QString oneLine(QString s)
{
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

QByteArray encode(const QString &s, bool utf8File)
{
    if (!utf8File) {
        QStringEncoder latin1(QStringEncoder::Latin1);
        QByteArray bytes = latin1.encode(s);
        if (!latin1.hasError())
            return bytes;
    }
    return s.toUtf8();
}

// `data` with `key` of `section` set to `value`: the key's value is replaced in
// place, or the key is added after the section's last key, or the section is
// added at the end. Nothing else changes.
QByteArray withValue(const QByteArray &data, const QString &section, const QString &key, const QString &value)
{
    QList<Line> lines = splitLines(data);
    const bool utf8File = isValidUtf8(data);
    QByteArray style("\n");
    for (const Line &line : lines) {
        if (!line.eol.isEmpty()) {
            style = line.eol;
            break;
        }
    }
    const QByteArray keyLine = encode(key, utf8File) + '=' + encode(value, utf8File);

    const qsizetype s = findSection(lines, section);
    if (s < 0) {
        if (!lines.isEmpty()) {
            if (lines.back().eol.isEmpty())
                lines.back().eol = style;
            if (!lines.back().text.trimmed().isEmpty())
                lines.append({QByteArray(), style});
        }
        lines.append({'[' + encode(section, utf8File) + ']', style});
        lines.append({keyLine, style});
        return joinLines(lines);
    }

    qsizetype lastKey = s;
    for (qsizetype i = s + 1; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines.at(i).text, false);
        if (p.kind == Kind::Section)
            break;
        if (p.kind != Kind::Key)
            continue;
        if (sameName(p.name, key)) {
            Line &line = lines[i];
            line.text = line.text.left(p.valueAt) + encode(value, utf8File);
            return joinLines(lines);
        }
        lastKey = i;
    }
    if (lines[lastKey].eol.isEmpty())
        lines[lastKey].eol = style;
    lines.insert(lastKey + 1, {keyLine, style});
    return joinLines(lines);
}

// Where a write really goes: through symbolic links to the file they name.
QByteArray resolveLinks(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.constData(), target.data(), target.size());
        if (n <= 0 || n >= target.size())
            return path;
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0)
                target = path.left(slash + 1) + target;
        }
        path = target;
    }
    return path;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

mode_t defaultMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

TIniFile::TIniFile(QString path)
    : m_path(std::move(path))
{
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return lookUp(m_path, section, key).value_or(def);
}

int TIniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> text = lookUp(m_path, section, key);
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

bool TIniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QByteArray target = resolveLinks(QFile::encodeName(m_path));
    const Error refused(QStringLiteral("Unable to write to ") + m_path);

    // The old content is needed whole: a file that exists but cannot be read
    // is refused rather than replaced by one that lost its other keys.
    QByteArray old;
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode) || access(target.constData(), W_OK) != 0)
            throw refused;
        QFile file(QFile::decodeName(target));
        if (!file.open(QIODevice::ReadOnly))
            throw refused;
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw refused;
    } else if (errno != ENOENT) {
        throw refused;
    }
    const QByteArray data = withValue(old, oneLine(section), oneLine(key), oneLine(value));

    // A new file beside the old one, on disk before it takes the old one's
    // name, so a crash or a full disk leaves either the old or the new file.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? target.left(slash + 1) : QByteArray();
    QByteArray temp = dir + '.' + target.mid(slash + 1) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        throw refused;
    bool ok = writeAll(fd, data);
    if (exists) {
        (void)!fchown(fd, st.st_uid, st.st_gid); // only root can keep another owner
        ok = ok && fchmod(fd, st.st_mode & 07777) == 0;
    } else {
        ok = ok && fchmod(fd, defaultMode()) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        throw refused;
    }
    const int dirFd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
}

void TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::updateFile()
{
    // Every write is already on disk.
}

} // namespace platform
