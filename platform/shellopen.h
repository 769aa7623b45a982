#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The shell's "open": an executable file (a bare name is looked up on the search
// path) is started with `params` split by splitParameters, without a shell, in
// `workDir` ("" keeps the current folder); any other file goes to the desktop's
// default opener, started in `workDir` too. Does not wait. False when nothing could be started, with the
// system's reason in `reason` when given; a file that does not exist goes nowhere.
bool shellOpen(const QString &file, const QString &params = QString(), const QString &workDir = QString(),
               QString *reason = nullptr);

// Splits parameters as a POSIX shell splits words: blanks separate, single quotes
// keep everything literal, double quotes keep blanks, a backslash escapes the next
// character. Nothing is expanded: $, `, ;, |, * and ~ are plain characters.
QStringList splitParameters(const QString &params);

} // namespace platform
