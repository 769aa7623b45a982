#pragma once
// settings.ini in the program's folder. Every key is named here once: start-up
// reads them all into one struct, and each command that stores some has one
// writer that writes its keys in their fixed order and flushes at once, so a
// refused write raises at the first key and leaves the later ones unwritten.

#include <QString>

#include <functional>

namespace settings {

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

// ExeDir + "settings.ini".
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
