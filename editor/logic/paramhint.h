#pragma once
// The parameter-hint look-up: which native's call the caret stands in, and in
// which of its parameters.

#include "platform/core/codepage.h"

#include <QHash>
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>

namespace paramhint {

// Digits, A-Z, a-z, "_" and the characters whose byte in the script's code page
// is 0xC0..0xFF except 0xD7 and 0xF7.
bool isIdentifierChar(QChar c, const platform::CodePage &page);

// `word` with a to z upper-cased; every other character kept.
QString upperAscii(const QString &word);

// The first entry of a list that equals a word without regard to case, as the
// text list's own look-up finds it, without walking the list. It holds 8 bytes
// per entry and reads a candidate entry again to confirm it.
class NameIndex {
public:
    using Name = std::function<QString(int)>;

    NameIndex() = default;
    // Over entries 0 .. count-1 that `name` gives, now and at every look-up.
    NameIndex(int count, Name name);
    explicit NameIndex(const QStringList &names);
    int indexOf(const QString &word) const;   // -1 when absent
    int size() const { return int(m_entries.size()); }

private:
    Name m_name;
    std::vector<std::pair<quint32, int>> m_entries;   // the folded name's hash and the entry, in that order
};

struct Lookup {
    bool found = false;
    int parameter = 0;   // commas counted before the caret, from 0
    int index = -1;      // the entry in the name list
    QString word;        // the name before the "(", upper-cased a to z
};

// Scans `line` leftwards from the character before the caret (`caretX` from 1);
// `page` is the script's code page.
Lookup findCall(const QString &line, int caretX, const NameIndex &names,
                const platform::CodePage &page = platform::systemCodePage());

} // namespace paramhint
