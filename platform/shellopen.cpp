#include "shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>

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

bool shellOpen(const QString &file, const QString &params, const QString &workDir)
{
    if (file.isEmpty())
        return false;
    QFileInfo info(file);
    if (!info.exists() && !file.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            info.setFile(found);
    }
    // Nothing to open: the opener would only put up an error of its own.
    if (!info.exists())
        return false;
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), splitParameters(params), workDir);
    // The desktop's opener starts in the current folder; it is the working folder
    // only while the opener is started.
    const QString previous = QDir::currentPath();
    const bool moved = !workDir.isEmpty() && QDir::setCurrent(workDir);
    const auto restore = qScopeGuard([&] {
        if (moved)
            QDir::setCurrent(previous);
    });
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace platform
