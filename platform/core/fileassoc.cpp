/*
 * Registers the program with the desktop as the handler of the script type, in the user's own data
 * and config folders, and removes that registration. Registering writes an icon, a desktop entry
 * and a MIME package, makes the program the type's default in mimeapps.list, and runs the database
 * tools only when one of those files changed; any failure raises Error. desktopExecValue and
 * desktopExecArguments reverse each other: the first quotes the program and then applies string
 * escapes, and the second undoes them in the opposite order. Removal reads the stored Exec back
 * and removes files only when it names the same program, reporting no failures.
 */
#include "fileassoc.h"

#include "error.h"
#include "regularfile.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

// Used as the icon's file name and in the desktop entry's Icon key; the MIME package spells the
// same name out, so all three must agree.
const char iconName[] = "text-x-pawn-script";
const char defaultAppsGroup[] = "[Default Applications]";

// Raises Error. Every write failure during registration ends here, so nothing after it in the
// caller runs.
[[noreturn]] void refused(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Unable to write to ") + path + QStringLiteral(": ") + reason);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An absolute $NAME, else the home folder + `fallback`.
QString baseDir(const char *name, const char *fallback)
{
    // An unset, empty or relative value is ignored: XDG_DATA_HOME=data gives the home folder +
    // "/.local/share".
    const QString dir = qEnvironmentVariable(name);
    if (!dir.isEmpty() && QDir::isAbsolutePath(dir))
        return QDir::cleanPath(dir);
    return QDir::homePath() + QLatin1String(fallback);
}

// The file's bytes; nothing for a missing file. One that exists but cannot be
// read is refused rather than taken as empty, so its lines are never lost.
std::optional<QByteArray> readExisting(const QString &path)
{
    struct stat st {};
    // Only a file that is surely absent counts as missing. A stat failure for any other reason,
    // such as no permission, falls through to the read and is refused there.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return std::nullopt;
    QString reason;
    std::optional<QByteArray> bytes = readRegularFile(path, &reason);
    if (!bytes)
        refused(path, reason);
    return bytes;
}

// Makes the folder and any missing parents; 0 or the errno of the first that
// could not be made.
int makeFolders(const QString &folder)
{
    QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // Makes each prefix that ends before a '/', and then the whole path: "/a/b" tries "/a", then
    // "/a/b". Starting at 1 skips the empty prefix in front of the root.
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path.at(at) != '/')
            continue;
        const QByteArray part = path.left(at);
        // An existing entry is accepted only after stat shows it is a folder, so a file standing
        // in the way gives ENOTDIR.
        if (::mkdir(part.constData(), 0777) == 0 || errno == EEXIST) {
            struct stat st {};
            if (::stat(part.constData(), &st) != 0)
                return errno;
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        return errno;
    }
    return 0;
}

// Writes `bytes` unless the file holds them already; true when it wrote.
bool putFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // Skipping a write of identical bytes leaves the file untouched, and lets the caller refresh
    // the databases only when something really changed.
    if (info.isFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
            return false;
    }
    if (const int error = makeFolders(info.absolutePath()))
        refused(path, systemReason(error));
    QString reason;
    if (!saveWholeFile(path, bytes, &reason))
        refused(path, reason);
    return true;
}

int pngWidth(const QByteArray &png)
{
    // The IHDR chunk follows the 8-byte signature and 8 bytes of chunk header.
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return 48;
    const auto b = [&](int i) { return quint32(quint8(png[i])); };
    // The width is stored big-endian in bytes 16 to 19 and picks the icon's size folder: 64 gives
    // .../64x64/.... Input that is not a PNG, or a width outside 1 to 1024, falls back to 48.
    const int w = int(b(16) << 24 | b(17) << 16 | b(18) << 8 | b(19));
    return w > 0 && w <= 1024 ? w : 48;
}

QByteArray mimePackage()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"text/x-pawn-script\">\n"
        "    <comment>Pawn script</comment>\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <icon name=\"text-x-pawn-script\"/>\n"
        "    <glob pattern=\"*.pwn\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

// NoDisplay keeps the entry out of menus while it still serves as the type's handler.
QByteArray desktopEntry(const QString &program)
{
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Version=1.0\n"
                             "Name=Quillo\n"
                             "Comment=Edit Pawn scripts\n")
        + "Exec=" + desktopExecValue(program).toUtf8() + "\n"
        + "Icon=" + iconName + "\n"
        + "MimeType=" + scriptMimeType().toUtf8() + ";\n"
        + "NoDisplay=true\n"
          "Terminal=false\n";
}

// The Exec value of the [Desktop Entry] group, undone from its file form; nothing when absent.
std::optional<QString> storedExec(const QByteArray &entry)
{
    // The current group is tracked across headers, so an Exec key in another group is skipped, and
    // the first one inside [Desktop Entry] wins. The value keeps its string escapes, which
    // desktopExecArguments undoes.
    bool inGroup = false;
    for (QByteArray line : entry.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const int eq = line.indexOf('=');
        if (inGroup && eq > 0 && line.left(eq).trimmed() == "Exec")
            return QString::fromUtf8(line.mid(eq + 1).trimmed());
    }
    return std::nullopt;
}

void runQuietly(const QString &tool, const QString &dir)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    // A missing tool or folder is skipped without a word. All three streams go to the null device,
    // so the tool can neither wait for input nor write into the editor's output.
    if (exe.isEmpty() || !QFileInfo(dir).isDir())
        return;
    QProcess p;
    p.setProgram(exe);
    p.setArguments({dir});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(2000))
        return;
    // Both take milliseconds on a user's own folders; a hung one must not hold up the editor.
    if (!p.waitForFinished(3000)) {
        // After the kill, the process is waited on so that it is reaped.
        p.kill();
        p.waitForFinished(1000);
    }
}

void refreshDatabases()
{
    runQuietly(QStringLiteral("update-mime-database"), xdgDataHome() + QStringLiteral("/mime"));
    runQuietly(QStringLiteral("update-desktop-database"), xdgDataHome() + QStringLiteral("/applications"));
}

// Lines of a text file without their final line break.
QList<QByteArray> splitLines(const QByteArray &text)
{
    // "a\nb\n" and "a\nb" both give ["a", "b"]; joinLines then ends every line with a break, so an
    // edited file always ends in one.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    return text;
}

// Whether each line lies inside a default-applications group (the group may
// appear more than once); the index of the first group's first entry, -1 when
// there is none.
std::pair<QList<bool>, int> defaultGroups(const QList<QByteArray> &lines)
{
    QList<bool> inside(lines.size(), false);
    int first = -1;
    bool in = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            in = line == defaultAppsGroup;
            if (in && first < 0)
                first = i + 1;
            continue;
        }
        inside[i] = in;
    }
    return {inside, first};
}

bool isKeyLine(const QByteArray &line, const QByteArray &key)
{
    const int eq = line.indexOf('=');
    // eq > 0 rejects a line that starts with '='. Blanks around the key are allowed, so "type = x"
    // matches type.
    return eq > 0 && line.left(eq).trimmed() == key;
}

} // namespace

QString scriptMimeType()
{
    return QStringLiteral("text/x-pawn-script");
}

QString scriptDesktopId()
{
    return QStringLiteral("quillo.desktop");
}

QString xdgDataHome()
{
    return baseDir("XDG_DATA_HOME", "/.local/share");
}

QString xdgConfigHome()
{
    return baseDir("XDG_CONFIG_HOME", "/.config");
}

QString scriptDesktopEntryPath()
{
    return xdgDataHome() + QStringLiteral("/applications/") + scriptDesktopId();
}

QString scriptMimePackagePath()
{
    return xdgDataHome() + QStringLiteral("/mime/packages/quillo.xml");
}

QString scriptIconPath(int size)
{
    return xdgDataHome() + QStringLiteral("/icons/hicolor/%1x%1/mimetypes/").arg(size) + QLatin1String(iconName)
        + QStringLiteral(".png");
}

QString mimeAppsListPath()
{
    return xdgConfigHome() + QStringLiteral("/mimeapps.list");
}

QString desktopExecValue(const QString &program)
{
    // An argument is quoted only when it holds a reserved character, so that simple
    // readers of the line still find the program. Inside the quotes " ` $ and \ take
    // a backslash; a literal % is doubled.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    // Example: "/opt/my app/ed" holds a blank, so it becomes "/opt/my app/ed" in double quotes
    // followed by %f. "/x/50%" needs no quotes and becomes env /x/50%% %f.
    bool quote = false;
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString line;
    // Launchers that check the program exists before they undo "%%" would refuse
    // such a path; env starts it for them.
    if (program.contains(QLatin1Char('%')))
        line = QStringLiteral("env ");
    if (quote)
        line += QLatin1Char('"');
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            line += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            line += QLatin1Char('%');
        line += c;
    }
    if (quote)
        line += QLatin1Char('"');
    // %f stays outside the quotes, so it remains a field code for the file being opened.
    line += QStringLiteral(" %f");
    // Then the escapes of a string value, which readers undo before they split the line.
    QString stored;
    // Only these four characters are escaped at this stage; the backslash added before a $ above
    // is stored here as two backslashes.
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '\\': stored += QStringLiteral("\\\\"); break;
        case '\n': stored += QStringLiteral("\\n"); break;
        case '\t': stored += QStringLiteral("\\t"); break;
        case '\r': stored += QStringLiteral("\\r"); break;
        default: stored += c;
        }
    }
    return stored;
}

QString desktopExecProgram(const QString &stored)
{
    // Skips the env that desktopExecValue puts in front of a path holding a %. An unreadable value
    // gives an empty path, which matches no program.
    const QStringList args = desktopExecArguments(stored);
    if (args.size() >= 2 && args[0] == QLatin1String("env"))
        return args[1];
    return args.isEmpty() ? QString() : args[0];
}

QStringList desktopExecArguments(const QString &stored)
{
    QString value;
    // First pass: undo the string escapes. A trailing backslash, or any escape other than \\, \s,
    // \n, \t and \r, makes the whole value unreadable and yields an empty list.
    for (int i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        if (++i == stored.size())
            return {};
        switch (stored[i].unicode()) {
        case '\\': value += QLatin1Char('\\'); break;
        case 's': value += QLatin1Char(' '); break;
        case 'n': value += QLatin1Char('\n'); break;
        case 't': value += QLatin1Char('\t'); break;
        case 'r': value += QLatin1Char('\r'); break;
        default: return {};
        }
    }

    QStringList args;
    QString arg;
    bool inArg = false;
    bool quoted = false;
    // Second pass: split on blanks outside quotes. A quote joins whatever touches it into one
    // argument, so a"b c" gives "ab c", and "" alone gives an empty argument because it sets
    // inArg.
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                if (++i == value.size())
                    return {};
                const QChar e = value[i];
                // Inside quotes, only the four characters that desktopExecValue escapes may follow
                // a backslash.
                if (e != QLatin1Char('"') && e != QLatin1Char('`') && e != QLatin1Char('$') && e != QLatin1Char('\\'))
                    return {};
                arg += e;
            } else {
                arg += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args << arg;
            arg.clear();
            inArg = false;
        } else if (c == QLatin1Char('"')) {
            quoted = inArg = true;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (quoted)
        return {};
    if (inArg)
        args << arg;
    // %% is undone after splitting, so the field code %f stays as it is, and /x/50%% reads back as
    // /x/50%.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

QByteArray withDefaultApplication(const QByteArray &mimeapps, const QString &mimeType, const QString &desktopId)
{
    QList<QByteArray> lines = splitLines(mimeapps);
    const QByteArray key = mimeType.toUtf8();
    const QByteArray entry = key + '=' + desktopId.toUtf8() + ';';
    const auto [inside, first] = defaultGroups(lines);
    // With no default group, one is appended after a blank separator line: "[x]\na=b" gains an
    // empty line, then the header, then the entry.
    if (first < 0) {
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines << QByteArray();
        lines << defaultAppsGroup << entry;
        return joinLines(lines);
    }
    // Every line for the type: readers differ in which of several they take.
    bool replaced = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (inside[i] && isKeyLine(lines[i], key)) {
            lines[i] = entry;
            replaced = true;
        }
    }
    // An entry is added only when no default group names the type yet, and it goes at the top of
    // the first group.
    if (!replaced)
        lines.insert(first, entry);
    return joinLines(lines);
}

QByteArray withoutDefaultApplication(const QByteArray &mimeapps, const QString &mimeType, const QString &desktopId)
{
    QList<QByteArray> lines = splitLines(mimeapps);
    const QByteArray key = mimeType.toUtf8();
    const QList<bool> inside = defaultGroups(lines).first;
    bool changed = false;
    // Walks backward, so removing a line never shifts the lines still to be visited, and the
    // inside flags computed beforehand stay aligned.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (!inside[i] || !isKeyLine(lines[i], key))
            continue;
        const QByteArray value = lines[i].mid(lines[i].indexOf('=') + 1).trimmed();
        QList<QByteArray> ids;
        bool named = false;
        // The value is a ';'-separated list. desktopId is dropped and the other ids are kept,
        // trimmed, so with desktopId "ours", "t=a.desktop;ours;" becomes "t=a.desktop;", and a
        // line naming only ours is removed.
        for (const QByteArray &id : value.split(';')) {
            if (id.trimmed() == desktopId.toUtf8())
                named = true;
            else if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        }
        if (!named)
            continue;
        changed = true;
        if (ids.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = key + '=' + ids.join(';') + ';';
    }
    // When nothing changed, the input is returned as is, so the caller's equality test skips
    // rewriting the file.
    return changed ? joinLines(lines) : mimeapps;
}

void registerScriptAssociation(const QString &program, const QByteArray &iconPng)
{
    // A path that did not decode cleanly cannot be named in a desktop entry,
    // nor one with a control character that the entry has no escape for.
    if (program.contains(QChar::ReplacementCharacter))
        refused(scriptDesktopEntryPath(), systemReason(EILSEQ));
    // Tab, newline and carriage return are allowed because desktopExecValue escapes them.
    for (const QChar c : program) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f)
            refused(scriptDesktopEntryPath(),
                    QStringLiteral("The program's path holds a control character that a desktop entry cannot hold"));
    }
    // All four writes run even when the earlier ones found nothing to change; |= collects whether
    // any of them wrote.
    bool changed = putFile(scriptIconPath(pngWidth(iconPng)), iconPng);
    changed |= putFile(scriptDesktopEntryPath(), desktopEntry(program));
    changed |= putFile(scriptMimePackagePath(), mimePackage());
    const QString listPath = mimeAppsListPath();
    // A missing list starts out empty, while an unreadable one raises Error before anything can
    // overwrite it.
    const QByteArray list = readExisting(listPath).value_or(QByteArray());
    changed |= putFile(listPath, withDefaultApplication(list, scriptMimeType(), scriptDesktopId()));
    if (changed)
        refreshDatabases();
}

void removeScriptAssociation(const QString &program)
{
    QFile entry(scriptDesktopEntryPath());
    // Nothing is removed unless the desktop entry can be read and its Exec names this program, so
    // a registration made for a different program path is left alone.
    if (!entry.open(QIODevice::ReadOnly))
        return;
    const std::optional<QString> exec = storedExec(entry.readAll());
    entry.close();
    if (!exec)
        return;
    if (desktopExecProgram(*exec) != program)
        return;

    // Removal failures are not reported, as deleting a key that cannot go is not.
    QFile::remove(scriptDesktopEntryPath());
    QFile::remove(scriptMimePackagePath());
    const QDir hicolor(xdgDataHome() + QStringLiteral("/icons/hicolor"));
    // The icon's size is not stored, so every size folder is tried.
    for (const QString &size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::remove(hicolor.filePath(size + QStringLiteral("/mimetypes/") + QLatin1String(iconName) + QStringLiteral(".png")));
    QFile list(mimeAppsListPath());
    if (list.open(QIODevice::ReadOnly)) {
        const QByteArray text = list.readAll();
        list.close();
        const QByteArray kept = withoutDefaultApplication(text, scriptMimeType(), scriptDesktopId());
        if (kept != text) {
            QSaveFile f(mimeAppsListPath());
            // The list is replaced only when every byte was written; without commit, QSaveFile
            // discards its temporary file and the old list stays.
            if (f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size())
                f.commit();
        }
    }
    // Runs whenever the matching entry was found, since some of the files may have gone even if
    // other removals failed.
    refreshDatabases();
}

} // namespace platform
