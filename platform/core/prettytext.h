#pragma once
// The texts of the completion entries: pretty text with its formatting commands,
// and the platform's comma text of a parameter hint. Qt Core only.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One stretch of pretty text: "\column{}" starts the next column, "\style{+B}"
// and "\style{-B}" switch bold on and off.
struct PrettyRun {
    int column = 0;
    bool bold = false;
    QString text;
    bool operator==(const PrettyRun &o) const { return column == o.column && bold == o.bold && text == o.text; }
};
QList<PrettyRun> prettyRuns(const QString &text);
QString prettyPlainText(const QString &text);

// The items of the platform's comma text: double-quoted items ("" for a quote
// inside) or runs up to a comma or blank, separated by commas and blanks.
QStringList commaTextItems(const QString &text);

} // namespace platform
