#include "settings.h"

#include "platform/core/exedir.h"
#include "platform/core/inifile.h"

namespace settings {

namespace {

struct Key {
    QLatin1String section;
    QLatin1String name;
};

const QLatin1String RunOpts("RunOpts");
const QLatin1String Display("Display");
const QLatin1String General("General");

const Key CopyDir{RunOpts, QLatin1String("CopyDir")};
const Key ExeFile{RunOpts, QLatin1String("ExeFile")};
const Key Params{RunOpts, QLatin1String("Params")};
const Key FontName{Display, QLatin1String("Font_Name")};
const Key FontSize{Display, QLatin1String("Font_Size")};
const Key FileAssoc{General, QLatin1String("FileAssoc")};
const Key ShowFuncList{Display, QLatin1String("ShowFuncList")};
const Key WindowX{Display, QLatin1String("WindowX")};
const Key WindowY{Display, QLatin1String("WindowY")};
const Key WindowW{Display, QLatin1String("WindowW")};
const Key WindowH{Display, QLatin1String("WindowH")};
const Key Splitter{Display, QLatin1String("Splitter")};
const Key WindowMax{Display, QLatin1String("WindowMax")};

// The settings file through the keys above; one per reader or writer, never kept.
class File {
public:
    File() : m_ini(path()) {}

    QString read(const Key &k, const QString &def) const { return m_ini.readString(k.section, k.name, def); }
    int read(const Key &k, int def) const { return m_ini.readInteger(k.section, k.name, def); }
    bool read(const Key &k, bool def) const { return m_ini.readBool(k.section, k.name, def); }

    void write(const Key &k, const QString &value) { m_ini.writeString(k.section, k.name, value); }
    void write(const Key &k, int value) { m_ini.writeInteger(k.section, k.name, value); }
    void write(const Key &k, bool value) { m_ini.writeBool(k.section, k.name, value); }
    void flush() { m_ini.updateFile(); }

private:
    platform::TIniFile m_ini;
};

} // namespace

QString path()
{
    return platform::exeDir() + QStringLiteral("settings.ini");
}

Startup read(const WindowBounds &designed)
{
    const File file;
    Startup s;
    s.run.copyDir = file.read(CopyDir, QString());
    s.run.exeFile = file.read(ExeFile, QString());
    s.run.params = file.read(Params, QString());
    s.fontName = file.read(FontName, QStringLiteral("Courier New"));
    s.fontSize = file.read(FontSize, 10);
    s.fileAssoc = file.read(FileAssoc, true);
    s.showFunctionList = file.read(ShowFuncList, true);
    s.window.x = file.read(WindowX, designed.x);
    s.window.y = file.read(WindowY, designed.y);
    s.window.clientWidth = file.read(WindowW, designed.clientWidth);
    s.window.clientHeight = file.read(WindowH, designed.clientHeight);
    s.window.splitter = file.read(Splitter, designed.splitter);
    s.windowMax = file.read(WindowMax, false);
    return s;
}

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
    const WindowBounds bounds = normalBounds();
    file.write(WindowX, bounds.x);
    file.write(WindowY, bounds.y);
    file.write(WindowW, bounds.clientWidth);
    file.write(WindowH, bounds.clientHeight);
    file.write(Splitter, bounds.splitter);
    file.flush();
}

} // namespace settings
