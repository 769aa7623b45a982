/*
 * Works out which settings.ini to read and write, and reads and writes the typed keys of
 * settings.h. place() picks the program folder's file while it can be saved whole. Otherwise it
 * picks the user's copy, making that copy from the program folder's file on first use. read and
 * each write function build a fresh File, which runs place() again and opens one TIniFile to read
 * and one to write. Each writer flushes after its last key. A failed write becomes Unwritable,
 * with the program folder's refusal added in front when there was one.
 */
#include "settings.h"

#include "platform/core/exedir.h"
#include "platform/core/inifile.h"
#include "platform/core/regularfile.h"
#include "platform/core/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

namespace {

// Where one reader or writer goes: the file it reads, the file it writes, and
// why the program folder's file was passed over ("" when it was not).
struct Place {
    QString read;
    QString write;
    QString besideRefusal;
};

// For example, if the program folder's file is refused and the user's copy neither exists nor can
// be made, the result reads from the program folder but still writes to the user's copy. A later
// write then fails there, and guard names both files.
Place place()
{
    const QString beside = besideProgram();
    QString refusal;
    if (platform::canSaveWholeFile(beside, &refusal))
        return {beside, beside, QString()};
    const QString own = userCopy();
    if (QFileInfo(own).isFile())
        return {own, own, refusal};
    // The user's copy starts from the program folder's settings; where it
    // cannot be made, they are still read from there.
    QString reason;
    // A missing or unreadable program-folder file gives no seed, so the user's copy starts empty.
    const std::optional<QByteArray> seed = platform::readRegularFile(beside, &reason);
    const bool made = QDir().mkpath(QFileInfo(own).absolutePath())
                      && platform::saveWholeFile(own, seed.value_or(QByteArray()), &reason);
    return {made ? own : beside, own, refusal};
}

// The settings file through the keys of settings.h; one per reader or writer, never kept.
class File {
public:
    // m_reader and m_writer take their paths from m_place, so m_place must stay declared before
    // them.
    File()
        : m_place(place())
        , m_reader(m_place.read)
        , m_writer(m_place.write)
    {
    }

    QString read(const Preference<QString> &p) const { return m_reader.readString(p.section, p.key, p.def); }
    int read(const Preference<int> &p) const { return read(p, p.def); }
    // Used for the window's keys, whose fallback is the designed bounds rather than p.def.
    int read(const Preference<int> &p, int def) const { return m_reader.readInteger(p.section, p.key, def); }
    bool read(const Preference<bool> &p) const { return m_reader.readBool(p.section, p.key, p.def); }

    void write(const Preference<QString> &p, const QString &value)
    {
        guard([&] { m_writer.writeString(p.section, p.key, value); });
    }
    void write(const Preference<int> &p, int value) { guard([&] { m_writer.writeInteger(p.section, p.key, value); }); }
    void write(const Preference<bool> &p, bool value) { guard([&] { m_writer.writeBool(p.section, p.key, value); }); }
    void flush() { m_writer.updateFile(); }

private:
    // Turns a platform::Error from one key's write into Unwritable. With no refusal recorded, the
    // message passes through alone. Otherwise it reads "Unable to write to <exeDir>settings.ini:
    // <refusal>" followed by a newline and the write's own message.
    template <typename F>
    void guard(F write)
    {
        try {
            write();
        } catch (const platform::Error &e) {
            if (m_place.besideRefusal.isEmpty())
                throw Unwritable(e.message());
            throw Unwritable(QStringLiteral("Unable to write to ") + besideProgram() + QStringLiteral(": ")
                             + m_place.besideRefusal + QLatin1Char('\n') + e.message());
        }
    }

    Place m_place;
    platform::TIniFile m_reader;
    platform::TIniFile m_writer;
};

} // namespace

QString besideProgram()
{
    return platform::exeDir() + QStringLiteral("settings.ini");
}

QString userCopy()
{
    // An unset or relative value, such as "cfg", is ignored in favour of ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quillo/settings.ini");
}

QString path()
{
    // Runs the whole choice, so it can create the user's copy as a side effect.
    return place().write;
}

Startup read(const WindowBounds &designed)
{
    const File file;
    Startup s;
    s.run.copyDir = file.read(CopyDir);
    s.run.exeFile = file.read(ExeFile);
    s.run.params = file.read(Params);
    s.fontName = file.read(FontName);
    s.fontSize = file.read(FontSize);
    s.fileAssoc = file.read(FileAssoc);
    s.showFunctionList = file.read(ShowFuncList);
    s.window.x = file.read(WindowX, designed.x);
    s.window.y = file.read(WindowY, designed.y);
    s.window.clientWidth = file.read(WindowW, designed.clientWidth);
    s.window.clientHeight = file.read(WindowH, designed.clientHeight);
    s.window.splitter = file.read(Splitter, designed.splitter);
    s.windowMax = file.read(WindowMax);
    return s;
}

// If any write throws, the later keys and the flush are skipped.
void writeRunOptions(const RunOptions &run)
{
    File file;
    file.write(CopyDir, run.copyDir);
    file.write(ExeFile, run.exeFile);
    file.write(Params, run.params);
    file.flush();
}

void writeFont(const QString &name, int pointSize)
{
    File file;
    file.write(FontName, name);
    file.write(FontSize, pointSize);
    file.flush();
}

void writeShowFunctionList(bool show)
{
    File file;
    file.write(ShowFuncList, show);
    file.flush();
}

void writeFileAssoc(bool associate)
{
    File file;
    file.write(FileAssoc, associate);
    file.flush();
}

void writeWindow(bool maximized, const std::function<WindowBounds()> &normalBounds)
{
    File file;
    file.write(WindowMax, maximized);
    // Called only after WindowMax was written, so a refused first write never calls normalBounds.
    const WindowBounds bounds = normalBounds();
    file.write(WindowX, bounds.x);
    file.write(WindowY, bounds.y);
    file.write(WindowW, bounds.clientWidth);
    file.write(WindowH, bounds.clientHeight);
    file.write(Splitter, bounds.splitter);
    file.flush();
}

} // namespace settings
