#pragma once
// The include scan's rules: which lines declare a native function and the texts
// taken from each, and the rows every include file adds to the editor's lists.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <memory>
#include <vector>

namespace nativescan {

// Field `number` (from 1) of `text` split at every non-overlapping `delimiter`;
// empty for a number out of range or an empty delimiter. A view into `text`.
QStringView GetToken(QStringView text, int number, QStringView delimiter);
// GetToken with the delimiter " ", the scan's blank-delimited fields.
QStringView Tkn(QStringView text, int number);

// `text` without the characters with codes 0 to 32 at its two ends.
QStringView trimControls(QStringView text);

// Whether a trimmed line declares a native: its first blank-delimited field is "native".
bool isNativeLine(QStringView line);

// A stretch of a declaration line, from 0.
struct Span {
    int start = 0;
    int length = 0;
    QStringView of(QStringView line) const { return line.mid(start, length); }
};

// Where the texts of one native declaration line (trimmed) stand in it.
struct NativeParts {
    Span completionName;   // the name before the first "(" with a float:, file: or bool: tag removed
    Span parameterText;    // what stands between the first "(" and the first ")"
    Span listName;         // the second field (the third behind a tag) up to "(", after any ":"
};
NativeParts parseNative(QStringView line);

// The popup's pretty text: "native", then the name in bold and the parameters.
QString completionItem(QStringView completionName, QStringView parameterText);
// The parameters as comma text, one double-quoted item per comma field.
QString hintText(QStringView parameterText);

// An include file's text: UTF-8 when it is valid UTF-8, else the system's code page.
QString decodeInclude(const QByteArray &data);

// Every declaration the scan found, held once: the rows of the function list and
// the completion names are kept, the status texts, completion items and hints are
// made from the declaration line when they are read.
class IncludeScan {
public:
    // Appends the rows and declarations of one include file (`fileName` without folder).
    void appendFile(const QString &fileName, const QByteArray &data);

    // The function list: blank, header and function rows, and the status text of each.
    int rowCount() const { return int(m_rowOwners.size()); }
    QString row(int index) const;
    QString statusText(int row) const;

    // One entry per declaration line, in scan order.
    int count() const { return int(m_declarations.size()); }
    QString completionName(int index) const;
    QString completionItem(int index) const;
    QString hintText(int index) const;

private:
    struct File {
        QString name;
        // Its declaration lines, trimmed, one after another: as Latin-1 bytes while
        // every character fits, else as they are.
        QByteArray latin;
        QString wide;
        bool isWide = false;
    };
    struct Declaration {
        int file;
        int line;     // where the line starts in its file's lines
        int length;
        NativeParts parts;
    };
    QString line(const Declaration &d) const;

    std::vector<File> m_files;
    std::deque<Declaration> m_declarations;   // grows without moving what it holds
    std::vector<int> m_rowOwners;   // per row: the declaration, or a blank row, or a header's file
};

// The *.inc entries of `folder` (extension in any case) that are regular files,
// their names ordered without regard to case.
QStringList includeFileNames(const QString &folder);

} // namespace nativescan
