/*
 * Finds the call the caret stands in for the parameter hint. findCall walks the line leftwards,
 * counting commas and jumping over balanced parentheses, and at each unmatched "(" looks up the
 * identifier before it in a NameIndex. NameIndex keeps sorted pairs of a case-folded name's hash
 * and its entry, and reads a candidate's name again through its callback. That callback must
 * therefore give the same names for as long as the index is used.
 */
#include "paramhint.h"

#include "platform/core/codepage.h"

#include <algorithm>

namespace paramhint {

bool isIdentifierChar(QChar c, const platform::CodePage &page)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
    // The test is on the byte the character has in the script, whatever it shows as.
    const int b = page.fromUnicode(u);
    return b >= 0xC0 && b != 0xD7 && b != 0xF7;
}

QString upperAscii(const QString &word)
{
    QString upper = word;
    for (QChar &c : upper)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return upper;
}

NameIndex::NameIndex(int count, Name name)
    : m_name(std::move(name))
{
    m_entries.reserve(size_t(qMax(0, count)));
    for (int i = 0; i < count; ++i)
        m_entries.emplace_back(quint32(qHash(m_name(i).toCaseFolded())), i);
    // Equal hashes stay in entry order, so the first equal name is met first.
    std::sort(m_entries.begin(), m_entries.end());
}

NameIndex::NameIndex(const QStringList &names)
    : NameIndex(int(names.size()), [names](int i) { return names[i]; })
{
}

int NameIndex::indexOf(const QString &word) const
{
    const QString folded = word.toCaseFolded();
    const quint32 hash = quint32(qHash(folded));
    // The pair (hash, -1) sorts before every entry with that hash, since entries are 0 or more, so
    // the walk starts at the first of them.
    for (auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::make_pair(hash, -1));
         it != m_entries.end() && it->first == hash; ++it)
        if (m_name(it->second).toCaseFolded() == folded)
            return it->second;
    return -1;
}

Lookup findCall(const QString &line, int caretX, const NameIndex &names, const platform::CodePage &page)
{
    Lookup result;
    const QChar *s = line.constData();   // s[x - 1] is the character at position x
    // A caret past the line's end starts at the last character. A caretX of 1 scans nothing and
    // gives parameter 0, not found.
    int x = qMin(caretX - 1, int(line.size()));
    int count = 0;

    // Consecutive "(" often skip back to the same name; remember the last one.
    int skippedFrom = 0;
    int skippedTo = 0;
    Lookup cached;

    while (x > 0 && !result.found) {
        const QChar c = s[x - 1];
        if (c == QLatin1Char(',')) {
            ++count;
            --x;
        } else if (c == QLatin1Char(')')) {
            // A ")" is passed together with its matching "(", so in f(a, g(b, c), the commas
            // inside g's parentheses are not counted.
            int depth = 1;
            --x;
            while (x > 0 && depth > 0) {
                if (s[x - 1] == QLatin1Char(')'))
                    ++depth;
                else if (s[x - 1] == QLatin1Char('('))
                    --depth;
                --x;
            }
            if (x > 0)
                --x;
        } else if (c == QLatin1Char('(')) {
            const int start = x;
            // A "(" that stands after the last word's end and not beyond the previous "(" reaches
            // the same word, so the earlier look-up is reused. In foo((, the "(" at position 4
            // takes the word found from the "(" at position 5.
            if (skippedTo > 0 && start > skippedTo && start <= skippedFrom) {
                x = skippedTo;
            } else {
                while (x > 0 && !isIdentifierChar(s[x - 1], page))
                    --x;
                // Only non-identifier characters stand before this "(", so the scan stops with
                // nothing found.
                if (x == 0)
                    break;
                int wordStart = x;
                while (wordStart > 0 && isIdentifierChar(s[wordStart - 1], page))
                    --wordStart;
                cached.word = upperAscii(QString(s + wordStart, x - wordStart));
                cached.index = names.indexOf(cached.word);
                skippedTo = x;
            }
            skippedFrom = start;
            if (cached.index >= 0) {
                result.found = true;
                result.index = cached.index;
                result.word = cached.word;
            } else {
                // The name is unknown, so the scan goes on left from before this "(", keeping the
                // commas counted so far.
                x = start - 1;
            }
        } else {
            --x;
        }
    }
    result.parameter = count;
    return result;
}

} // namespace paramhint
