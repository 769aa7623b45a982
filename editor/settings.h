#pragma once
// settings.ini. Every key is declared here once with its type and default:
// start-up reads them all into one struct, and each command that stores some
// has one writer that writes its keys in their fixed order and flushes at
// once, so a refused write raises at the first key and leaves the later ones
// unwritten.

#include "platform/core/error.h"

#include <QLatin1String>
#include <QString>

#include <functional>

namespace settings {

template <typename T>
struct Preference {
    QLatin1String section;
    QLatin1String key;
    T def;
};

inline const Preference<QString> CopyDir{QLatin1String("RunOpts"), QLatin1String("CopyDir"), QString()};
inline const Preference<QString> ExeFile{QLatin1String("RunOpts"), QLatin1String("ExeFile"), QString()};
inline const Preference<QString> Params{QLatin1String("RunOpts"), QLatin1String("Params"), QString()};
inline const Preference<QString> FontName{QLatin1String("Display"), QLatin1String("Font_Name"), QStringLiteral("Courier New")};
inline const Preference<int> FontSize{QLatin1String("Display"), QLatin1String("Font_Size"), 10};
inline const Preference<bool> FileAssoc{QLatin1String("General"), QLatin1String("FileAssoc"), true};
inline const Preference<bool> ShowFuncList{QLatin1String("Display"), QLatin1String("ShowFuncList"), true};
// The window's keys default to the window's own value when they are read.
inline const Preference<int> WindowX{QLatin1String("Display"), QLatin1String("WindowX"), 0};
inline const Preference<int> WindowY{QLatin1String("Display"), QLatin1String("WindowY"), 0};
inline const Preference<int> WindowW{QLatin1String("Display"), QLatin1String("WindowW"), 0};
inline const Preference<int> WindowH{QLatin1String("Display"), QLatin1String("WindowH"), 0};
inline const Preference<int> Splitter{QLatin1String("Display"), QLatin1String("Splitter"), 0};
inline const Preference<bool> WindowMax{QLatin1String("Display"), QLatin1String("WindowMax"), false};

struct RunOptions {
    QString copyDir;
    QString exeFile;
    QString params;
};

// The main window's normal-state bounds (client size) and the function list's width.
struct WindowBounds {
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int splitter = 0;
};

// Everything start-up applies, in the order it applies it.
struct Startup {
    RunOptions run;
    QString fontName;
    int fontSize = 0;
    bool fileAssoc = true;
    bool showFunctionList = true;
    WindowBounds window;
    bool windowMax = false;
};

// A write that neither the program folder's settings.ini nor the user's copy
// takes; the message names both files and the system's reasons.
class Unwritable : public platform::Error {
public:
    using platform::Error::Error;
};

// ExeDir + "settings.ini".
QString besideProgram();
// $XDG_CONFIG_HOME/quillo/settings.ini, ~/.config when that is unset.
QString userCopy();
// Where settings are read and written: beside the program while that file can
// be written, else the user's copy, which starts as a copy of the program
// folder's file.
QString path();

// Reads every key; a missing or unreadable one gives its default, the window's
// from `designed`.
Startup read(const WindowBounds &designed);

void writeRunOptions(const RunOptions &run);
void writeFont(const QString &name, int pointSize);
void writeShowFunctionList(bool show);
void writeFileAssoc(bool associate);
// WindowMax first; only then `normalBounds` (which may restore the window) gives
// what follows it.
void writeWindow(bool maximized, const std::function<WindowBounds()> &normalBounds);

} // namespace settings
