#pragma once
// The user's freedesktop association of script files (*.pwn) with a program: a
// MIME type of their own, the type's icon, a desktop entry that opens them and
// the type's default application. Files go under $XDG_DATA_HOME and
// $XDG_CONFIG_HOME (defaults ~/.local/share and ~/.config).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The MIME type of script files and the names of the files that carry the association.
QString scriptMimeType();                 // "text/x-pawn-script"
QString scriptDesktopId();                // "quillo.desktop"
QString xdgDataHome();
QString xdgConfigHome();
QString scriptDesktopEntryPath();         // applications/quillo.desktop under the data home
QString scriptMimePackagePath();          // mime/packages/quillo.xml under the data home
QString scriptIconPath(int size);         // icons/hicolor/<size>x<size>/mimetypes/... under the data home
QString mimeAppsListPath();               // mimeapps.list under the config home

// Makes `program` the opener of script files, with the PNG `iconPng` as their
// icon; what is there already is overwritten, files already as wanted are not
// rewritten. Refreshes the MIME and desktop databases when something changed.
// A refused write raises platform::Error("Unable to write to <file>: <reason>");
// the files written before it stay. A path that a desktop entry cannot name
// (not UTF-8, or with a control character it has no escape for) is refused
// before anything is written.
void registerScriptAssociation(const QString &program, const QByteArray &iconPng);

// Removes the association when its desktop entry starts exactly `program`;
// otherwise, and when there is none, changes and creates nothing.
void removeScriptAssociation(const QString &program);

// The desktop entry's Exec value as stored in the file: `program` quoted and
// escaped by the desktop-entry rules, then the file placeholder.
QString desktopExecValue(const QString &program);

// The arguments of a stored Exec value, "%%" read as "%"; empty when malformed.
QStringList desktopExecArguments(const QString &stored);

// The program a stored Exec value starts; empty when malformed.
QString desktopExecProgram(const QString &stored);

// `mimeapps` with `desktopId` as the default application of `mimeType` on every
// line that names one; the other lines are kept.
QByteArray withDefaultApplication(const QByteArray &mimeapps, const QString &mimeType, const QString &desktopId);

// `mimeapps` with `desktopId` taken out of the default applications of `mimeType`.
QByteArray withoutDefaultApplication(const QByteArray &mimeapps, const QString &mimeType, const QString &desktopId);

} // namespace platform
