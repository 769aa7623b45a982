#include "inifile.h"

#include "codepage.h"
#include "error.h"
#include "regularfile.h"
#include "savefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

enum class Kind { Other, Section, Key };

// One line of the file as positions in its bytes, parsed once: the break that
// ends it ("" for a last line without one) and, for a section or key line, its
// name (blanks trimmed) and a key's raw value.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype eolLength = 0;
    Kind kind = Kind::Other;
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    qsizetype valueStart = 0; // a key's value runs to the end of the line
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Syntax characters are ASCII, so the raw bytes locate them in every encoding
// the file may use.
void parse(const char *data, Line &line, qsizetype bomLength)
{
    const char *p = data + line.start;
    const qsizetype n = line.length;
    qsizetype i = line.start == 0 ? bomLength : 0;
    while (i < n && isBlank(p[i]))
        ++i;
    if (i >= n || p[i] == ';')
        return;
    const auto setName = [&](qsizetype from, qsizetype to) {
        while (from < to && isBlank(p[from]))
            ++from;
        while (to > from && isBlank(p[to - 1]))
            --to;
        line.nameStart = line.start + from;
        line.nameLength = to - from;
    };
    if (p[i] == '[') {
        const void *close = std::memchr(p + i + 1, ']', size_t(n - i - 1));
        if (!close)
            return;
        line.kind = Kind::Section;
        setName(i + 1, static_cast<const char *>(close) - p);
        return;
    }
    const void *eq = std::memchr(p + i, '=', size_t(n - i));
    if (!eq)
        return;
    line.kind = Kind::Key;
    const qsizetype at = static_cast<const char *>(eq) - p;
    setName(i, at);
    line.valueStart = line.start + at + 1;
}

// The file's bytes split into lines (ending at CR LF, LF or a lone CR) in one
// pass, and how its text is encoded: UTF-8 when the whole file (after a byte
// order mark at its start) is valid UTF-8, else the system's code page.
struct Profile {
    QByteArray data;
    QList<Line> lines;
    qsizetype bomLength = 0;
    bool utf8 = true;

    explicit Profile(QByteArray bytes)
        : data(std::move(bytes))
    {
        bomLength = data.startsWith(utf8Bom) ? utf8Bom.size() : 0;
        utf8 = isUtf8(QByteArrayView(data).sliced(bomLength));
        const char *base = data.constData();
        const qsizetype n = data.size();
        qsizetype start = 0;
        qsizetype cr = -1;
        qsizetype lf = -1;
        const auto next = [&](char c, qsizetype from) {
            const void *hit = std::memchr(base + from, c, size_t(n - from));
            return hit ? static_cast<const char *>(hit) - base : n;
        };
        while (start < n) {
            if (cr < start)
                cr = next('\r', start);
            if (lf < start)
                lf = next('\n', start);
            const qsizetype end = qMin(cr, lf);
            Line line;
            line.start = start;
            line.length = end - start;
            line.eolLength = end == n ? 0 : (base[end] == '\r' && end + 1 < n && base[end + 1] == '\n') ? 2 : 1;
            parse(base, line, bomLength);
            lines.append(line);
            start = end + line.eolLength;
        }
    }

    QByteArrayView bytes(qsizetype from, qsizetype length) const { return QByteArrayView(data).sliced(from, length); }
    QByteArrayView name(const Line &line) const { return bytes(line.nameStart, line.nameLength); }
    QByteArrayView value(const Line &line) const
    {
        return bytes(line.valueStart, line.start + line.length - line.valueStart);
    }
    QByteArrayView eol(const Line &line) const { return bytes(line.start + line.length, line.eolLength); }

    QString decode(QByteArrayView text) const
    {
        if (!utf8)
            return systemCodePage().decode(text);
        // A byte order mark inside a value is part of it.
        return decodeUtf8KeepingBom(text);
    }

    // The text in the file's encoding; nothing when the code page has no byte
    // for one of its characters.
    std::optional<QByteArray> encode(const QString &text) const
    {
        if (utf8)
            return text.toUtf8();
        QByteArray out;
        if (!systemCodePage().encode(text, out))
            return std::nullopt;
        return out;
    }
};

// Names compare without regard to the case of ASCII letters; the file's
// encoding is one to one, so its bytes compare as the text would.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

QByteArrayView trimmedName(const QByteArray &name)
{
    QByteArrayView view(name);
    while (!view.isEmpty() && isBlank(view.front()))
        view = view.sliced(1);
    while (!view.isEmpty() && isBlank(view.back()))
        view.chop(1);
    return view;
}

// Index of the first section named `section` (in the file's encoding), or -1.
qsizetype findSection(const Profile &profile, QByteArrayView section)
{
    for (qsizetype i = 0; i < profile.lines.size(); ++i) {
        const Line &line = profile.lines.at(i);
        if (line.kind == Kind::Section && sameName(profile.name(line), section))
            return i;
    }
    return -1;
}

// Index of the first key named `key` in the section that starts at line `s`,
// or -1; `lastKey` (when given) is set to the section's last key line, or `s`.
qsizetype findKey(const Profile &profile, qsizetype s, QByteArrayView key, qsizetype *lastKey = nullptr)
{
    if (lastKey)
        *lastKey = s;
    for (qsizetype i = s + 1; i < profile.lines.size(); ++i) {
        const Line &line = profile.lines.at(i);
        if (line.kind == Kind::Section)
            break;
        if (line.kind != Kind::Key)
            continue;
        if (sameName(profile.name(line), key))
            return i;
        if (lastKey)
            *lastKey = i;
    }
    return -1;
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

std::optional<QString> lookUp(const Profile &profile, const QString &section, const QString &key)
{
    const std::optional<QByteArray> sectionBytes = profile.encode(section);
    const std::optional<QByteArray> keyBytes = profile.encode(key);
    if (!sectionBytes || !keyBytes)
        return std::nullopt; // a name the file's encoding cannot hold is in no line of it
    const qsizetype s = findSection(profile, trimmedName(*sectionBytes));
    if (s < 0)
        return std::nullopt;
    const qsizetype k = findKey(profile, s, trimmedName(*keyBytes));
    if (k < 0)
        return std::nullopt;
    QString value = trimBlanks(profile.decode(profile.value(profile.lines.at(k))));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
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

// The reader takes one pair of enclosing quotes off a value; a value that has
// such a pair gets one more, so that it reads back as written.
QString quotedForReading(const QString &value)
{
    const QString trimmed = trimBlanks(value);
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'')
        && trimmed.back() == trimmed.front())
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// The change itself; `toUtf8` is set when the file turned to UTF-8 for a text
// its code page cannot hold.
QByteArray spliced(QByteArray old, const QString &section, const QString &key, const QString &value, bool *toUtf8);

// `old` with `key` of `section` set to `value`: the key's value is replaced in
// place, or the key is added after the section's last key, or the section is
// added at the end. Nothing else changes, unless the file is in the code page
// and one of the texts has no byte there, or the change would leave a file
// that reads as UTF-8: then the whole file turns to UTF-8, which keeps every
// text it held.
QByteArray withValue(QByteArray old, const QString &section, const QString &key, const QString &value)
{
    const qsizetype bom = old.startsWith(utf8Bom) ? utf8Bom.size() : 0;
    const bool codePage = !isUtf8(QByteArrayView(old).sliced(bom));
    bool toUtf8 = false;
    QByteArray out = spliced(std::move(old), section, key, value, &toUtf8);
    if (!codePage || toUtf8)
        return out;
    const QByteArrayView text = QByteArrayView(out).sliced(bom);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii || !isUtf8(text))
        return out;
    return out.left(bom) + systemCodePage().decode(text).toUtf8();
}

QByteArray spliced(QByteArray old, const QString &section, const QString &key, const QString &value, bool *toUtf8)
{
    Profile profile(std::move(old));
    std::optional<QByteArray> s = profile.encode(section);
    std::optional<QByteArray> k = profile.encode(key);
    std::optional<QByteArray> v = profile.encode(value);
    if (!s || !k || !v) {
        const QByteArray &data = profile.data;
        const QByteArray bom = data.left(profile.bomLength);
        profile = Profile(bom + systemCodePage().decode(QByteArrayView(data).sliced(bom.size())).toUtf8());
        *toUtf8 = true;
        s = section.toUtf8();
        k = key.toUtf8();
        v = value.toUtf8();
    }
    const QByteArray &data = profile.data;
    const QList<Line> &lines = profile.lines;
    QByteArray style("\n");
    for (const Line &line : lines) {
        if (line.eolLength) {
            style = profile.eol(line).toByteArray();
            break;
        }
    }
    const auto splice = [&](qsizetype at, qsizetype removed, const QByteArray &inserted) {
        QByteArray out;
        out.reserve(data.size() - removed + inserted.size());
        out.append(QByteArrayView(data).first(at));
        out.append(inserted);
        out.append(QByteArrayView(data).sliced(at + removed));
        return out;
    };

    const qsizetype si = findSection(profile, trimmedName(*s));
    if (si < 0) {
        QByteArray added;
        if (!lines.isEmpty()) {
            const Line &last = lines.back();
            if (!last.eolLength)
                added += style;
            if (!profile.bytes(last.start, last.length).trimmed().isEmpty())
                added += style;
        }
        added += '[' + *s + ']' + style + *k + '=' + *v + style;
        return splice(data.size(), 0, added);
    }
    qsizetype lastKey = si;
    const qsizetype ki = findKey(profile, si, trimmedName(*k), &lastKey);
    if (ki >= 0) {
        const Line &line = lines.at(ki);
        return splice(line.valueStart, line.start + line.length - line.valueStart, *v);
    }
    const Line &after = lines.at(lastKey);
    const qsizetype at = after.start + after.length + after.eolLength;
    QByteArray added;
    if (!after.eolLength)
        added += style;
    // A lone CR before an LF would read as one CR LF break and swallow the
    // empty line that follows; the preceding line's break cannot join that way.
    QByteArray eol = style;
    if (eol == "\r" && at < data.size() && data.at(at) == '\n')
        eol = profile.eol(after).toByteArray();
    added += *k + '=' + *v + eol;
    return splice(at, 0, added);
}

} // namespace

struct TIniFile::Cache {
    Profile profile;
};

TIniFile::TIniFile(QString path)
    : m_path(std::move(path))
{
}

TIniFile::~TIniFile() = default;

// The file is read once for all the reads of one object; a missing or
// unreadable file reads as empty, so every key gives its default.
const TIniFile::Cache &TIniFile::cache() const
{
    if (!m_cache) {
        QString reason;
        std::optional<QByteArray> data = readRegularFile(m_path, &reason);
        m_cache = std::make_unique<Cache>(Cache{Profile(data ? std::move(*data) : QByteArray())});
    }
    return *m_cache;
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return lookUp(cache().profile, section, key).value_or(def);
}

int TIniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> text = lookUp(cache().profile, section, key);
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
    const auto refused = [this](const QString &reason) {
        return Error(QStringLiteral("Unable to write to ") + m_path + QStringLiteral(": ") + reason);
    };

    // The old content is needed whole and fresh: a file that exists but cannot
    // be read is refused rather than replaced by one that lost its other keys.
    QByteArray old;
    QString reason;
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0) {
        std::optional<QByteArray> data = readRegularFile(m_path, &reason);
        if (!data)
            throw refused(reason);
        old = std::move(*data);
    } else if (errno != ENOENT) {
        throw refused(QString::fromLocal8Bit(std::strerror(errno)));
    }
    QByteArray data = withValue(std::move(old), oneLine(section), oneLine(key), quotedForReading(oneLine(value)));
    if (!saveWholeFile(m_path, data, &reason))
        throw refused(reason);
    m_cache = std::make_unique<Cache>(Cache{Profile(std::move(data))});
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
