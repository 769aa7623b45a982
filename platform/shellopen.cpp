/*
 * Starts a file: an executable file runs as a detached process with arguments split from one
 * parameter string, and any other existing path goes to the desktop's opener. splitParameters
 * separates words at blanks; single quotes keep everything literal, double quotes allow a few
 * backslash escapes, and a backslash elsewhere keeps the next character. shellOpen returns false
 * with a reason on failure.
 */
#include "shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace platform {

QStringList splitParameters(const QString &params)
{
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } quote = Plain;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QChar c = params[i];
        const bool hasNext = i + 1 < params.size();
        switch (quote) {
        case Single:
            if (c == QLatin1Char('\''))
                quote = Plain;
            else
                word += c;
            break;
        case Double:
            if (c == QLatin1Char('"')) {
                quote = Plain;
            } else if (c == QLatin1Char('\\') && hasNext
                       && QStringLiteral("$`\"\\\n").contains(params[i + 1])) {
                if (params[++i] != QLatin1Char('\n'))
                    word += params[i];
            } else {
                word += c;
            }
            break;
        case Plain:
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                if (inWord)
                    words << word;
                word.clear();
                inWord = false;
                break;
            }
            // inWord is set even for a quote, so '' between blanks gives an empty word, while a
            // run of blanks alone gives none.
            inWord = true;
            if (c == QLatin1Char('\''))
                quote = Single;
            else if (c == QLatin1Char('"'))
                quote = Double;
            else if (c == QLatin1Char('\\') && hasNext && params[i + 1] == QLatin1Char('\n'))
                ++i;   // a line continuation
            else if (c == QLatin1Char('\\') && hasNext)
                word += params[++i];
            else
                word += c;
            break;
        }
    }
    if (inWord)
        words << word;
    return words;
}

bool shellOpen(const QString &file, const QString &params, const QString &workDir, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (file.isEmpty())
        return fail(QString::fromLocal8Bit(std::strerror(ENOENT)));
    QFileInfo info(file);
    // A name with no slash that names nothing in the current folder is looked up as a program on
    // the search path.
    if (!info.exists() && !file.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            info.setFile(found);
    }
    // Nothing to open: the opener would only put up an error of its own.
    if (!info.exists())
        return fail(QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (info.isFile() && info.isExecutable()) {
        QProcess process;
        process.setProgram(info.absoluteFilePath());
        process.setArguments(splitParameters(params));
        process.setWorkingDirectory(workDir);
        // If the start fails, fail stores the process's error text and yields false.
        return process.startDetached() || fail(process.errorString());
    }
    // The desktop's opener starts in the current folder; it is the working folder
    // only while the opener is started.
    const QString previous = QDir::currentPath();
    // An empty workDir, or one that cannot be entered, leaves the current folder as it is and
    // nothing to restore.
    const bool moved = !workDir.isEmpty() && QDir::setCurrent(workDir);
    const auto restore = qScopeGuard([&] {
        if (moved)
            QDir::setCurrent(previous);
    });
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))
           || fail(QStringLiteral("No program of the desktop opens it"));
}

} // namespace platform
