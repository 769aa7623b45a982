/*
 * Implements the plain and the regular-expression engine, the expansion of group references in
 * replace text, and MatchFinder, which drives an engine over a shortened view of the text.
 * MatchFinder::next asks the engine for a match. When whole words are required, it checks the
 * match's neighbours in the full text and resumes one character past the start of a rejected
 * match. The regex engine keeps its latest match, and replacement() expands captures from it, so a
 * replacement belongs to the latest findFrom.
 */
#include "textsearch.h"

#include "error.h"

namespace platform {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The position after the character at `p`; a surrogate pair is one character.
qsizetype stepOver(QStringView text, qsizetype p)
{
    // A lone surrogate of either kind is stepped over as one unit.
    if (p + 1 < text.size() && text[p].isHighSurrogate() && text[p + 1].isLowSurrogate())
        return p + 2;
    return p + 1;
}

// Case-insensitive search: the candidates for the first character are sifted out
// cheaply (most text is ASCII), and only those are compared the way Qt compares.
qsizetype indexOfIgnoringCase(QStringView text, QStringView pattern, qsizetype from)
{
    const QChar first = pattern.front();
    // One UTF-16 unit of a pair cannot be case-folded by itself, so such a pattern is left to Qt's
    // own search.
    if (first.isSurrogate())
        return text.indexOf(pattern, from, Qt::CaseInsensitive);
    const char16_t folded = first.toCaseFolded().unicode();
    const bool asciiLetter = folded >= u'a' && folded <= u'z';
    const char16_t *data = text.utf16();
    // The last start where the whole pattern still fits; when the pattern is longer than the text
    // this is negative and the loop never runs.
    const qsizetype last = text.size() - pattern.size();
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t c = data[i];
        bool candidate;
        // For ASCII, OR-ing 0x20 maps 'A' to 'Z' onto 'a' to 'z' (e.g. 'F', 0x46, becomes 0x66,
        // 'f'), but only when the pattern starts with a letter, since it would also pair '@' with
        // '`'. Any surrogate stays a candidate because its fold cannot be judged from one unit.
        if (c < 0x80)
            candidate = asciiLetter ? char16_t(c | 0x20) == folded : c == folded;
        else
            candidate = QChar(c).toCaseFolded().unicode() == folded || QChar::isSurrogate(c);
        if (candidate && text.sliced(i, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

void TSynEditSearch::setPattern(const QString &pattern, bool matchCase)
{
    m_pattern = pattern;
    m_case = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

SearchMatch TSynEditSearch::findFrom(QStringView text, qsizetype from)
{
    // An empty pattern finds nothing rather than matching at every position.
    if (m_pattern.isEmpty())
        return {};
    const qsizetype at = m_case == Qt::CaseSensitive ? text.indexOf(QStringView(m_pattern), from, m_case)
                                                     : indexOfIgnoringCase(text, m_pattern, from);
    if (at < 0)
        return {};
    return {at, m_pattern.size()};
}

void TSynEditRegexSearch::setPattern(const QString &pattern, bool matchCase)
{
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression regex(pattern, options);
    // The check comes before any assignment, so an invalid pattern leaves the previous expression
    // and last match in place.
    if (!regex.isValid())
        throw Error(QStringLiteral("Invalid regular expression: %1 at offset %2")
                        .arg(regex.errorString())
                        .arg(regex.patternErrorOffset()));
    regex.optimize();
    m_regex = regex;
    // Forgets the previous pattern's match, so its captures are never expanded for the new one.
    m_last = QRegularExpressionMatch();
}

SearchMatch TSynEditRegexSearch::findFrom(QStringView text, qsizetype from)
{
    // The subject is decoded text, so valid UTF-16: checking it again on every call
    // would make a pass over many matches quadratic. Never start inside a pair.
    if (from > 0 && from < text.size() && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
        ++from;
    m_last = m_regex.match(text, from, QRegularExpression::NormalMatch,
                           QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!m_last.hasMatch())
        return {};
    return {m_last.capturedStart(), m_last.capturedLength()};
}

QString TSynEditRegexSearch::replacement(const QString &replace) const
{
    return expandCaptures(replace, m_last);
}

namespace {

// Only ASCII digits name a group; other scripts' digits are text.
int asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

} // namespace

QString expandCaptures(const QString &replace, const QRegularExpressionMatch &match)
{
    // Without a backslash, the replace text has no group references and is returned as it is.
    if (!replace.contains(QLatin1Char('\\')))
        return replace;
    const int groups = match.regularExpression().captureCount();
    QString out;
    out.reserve(replace.size());
    for (qsizetype i = 0; i < replace.size();) {
        // A backslash as the last character is copied as text.
        if (replace[i] == QLatin1Char('\\') && i + 1 < replace.size()) {
            int group = asciiDigit(replace[i + 1]);
            // \0 and numbers above the group count stay literal. With 12 groups "\12" is group 12;
            // with 3 groups it is group 1 followed by the text "2".
            if (group > 0 && group <= groups) {
                qsizetype length = 2;
                if (i + 2 < replace.size()) {
                    const int second = asciiDigit(replace[i + 2]);
                    if (second >= 0 && group * 10 + second <= groups) {
                        group = group * 10 + second;
                        length = 3;
                    }
                }
                out += match.capturedView(group);
                i += length;
                continue;
            }
        }
        // Any other character, including a backslash that names no group, is copied unchanged.
        out += replace[i++];
    }
    return out;
}

MatchFinder::MatchFinder(TSynEditSearchCustom &engine, QStringView text, qsizetype end, bool wholeWords)
    : m_engine(engine), m_text(text), m_wholeWords(wholeWords)
{
    // The subject never ends inside a surrogate pair.
    if (end > 0 && end < text.size() && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
        --end;
    // Matches stay inside the subject, but isWholeWord looks at the full text, so a word that
    // continues past `end` rejects a match ending there.
    m_subject = text.first(end);
}

SearchMatch MatchFinder::next(qsizetype from)
{
    // `from` may equal the subject's size, so an empty match at its very end can still be found.
    while (from <= m_subject.size()) {
        const SearchMatch m = m_engine.findFrom(m_subject, from);
        if (!m.found() || !m_wholeWords || isWholeWord(m))
            return m;
        // The search resumes one character after the rejected match's start, not after its end, so
        // a whole-word match that begins inside it is still found.
        from = stepOver(m_text, m.start);
    }
    return {};
}

qsizetype MatchFinder::after(const SearchMatch &m) const
{
    // An empty match moves the search on by one character, a surrogate pair counting as one, so a
    // pass over matches always advances.
    return m.length > 0 ? m.end() : stepOver(m_text, m.start);
}

bool MatchFinder::isWholeWord(const SearchMatch &m) const
{
    if (m.start > 0 && isWordChar(m_text[m.start - 1]))
        return false;
    return m.end() >= m_text.size() || !isWordChar(m_text[m.end()]);
}

} // namespace platform
