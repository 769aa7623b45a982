#pragma once
// The include scan's rules: which lines declare a native function and the texts
// taken from each, and the rows every include file adds to the editor's lists.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nativescan {

// Field `number` (from 1) of `text` split at every non-overlapping `delimiter`;
// empty for a number out of range. The delimiter must not be empty.
QString getToken(const QString &text, int number, const QString &delimiter);

// `text` without the characters with codes 0 to 32 at its two ends.
QString trimControls(const QString &text);

// Whether a trimmed line declares a native: its first blank-delimited field is "native".
bool isNativeLine(const QString &line);

// The texts one native declaration line (trimmed) gives.
struct NativeDecl {
    QString completionName;
    QString parameterText;
    QString listName;
    QString completionItem;
    QString hintText;
};
NativeDecl parseNative(const QString &line);

// The name before the first "(" with a float:, file: or bool: tag removed.
QString completionName(const QString &line);
// What stands between the first "(" and the first ")".
QString parameterText(const QString &line);
// The name the function list shows: the second field (the third behind a tag) up to "(", after any ":".
QString listName(const QString &line);
// The parameters as comma text, one double-quoted item per comma field.
QString hintText(const QString &parameterText);

// Everything the scan appends; rows/statusTexts and the other four run parallel.
struct IncludeLists {
    QStringList rows;          // the function list's rows
    QStringList statusTexts;   // the status text of each row
    QStringList items;         // completion items (pretty text)
    QStringList inserts;       // completion names the popup inserts
    QStringList names;         // completion names for the hint look-up
    QStringList hints;         // hint texts
};

// Appends the rows of one include file (`fileName` without folder, `data` its bytes).
void appendIncludeFile(IncludeLists &lists, const QString &fileName, const QByteArray &data, bool first);

// An include file's text: UTF-8 when it is valid UTF-8, else the system's code page.
QString decodeInclude(const QByteArray &data);

// The *.inc entries of `folder` (extension in any case) that are regular files,
// their names ordered without regard to case.
QStringList includeFileNames(const QString &folder);

} // namespace nativescan
