#include "editsearch.h"

#include "core/error.h"
#include "synedit.h"

#include <vector>

namespace platform {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The position after the character at `p`; a surrogate pair is one character.
qsizetype stepOver(QStringView text, qsizetype p)
{
    if (p + 1 < text.size() && text[p].isHighSurrogate() && text[p + 1].isLowSurrogate())
        return p + 2;
    return p + 1;
}

// Converts between UTF-16 positions of the decoded text and byte positions of the
// document. Walks from the last position asked, so runs of nearby or ordered
// look-ups cost their distance only.
class PositionMap {
public:
    PositionMap(const QByteArray &bytes, const QString &text, bool utf8)
        : m_text(text)
        , m_bytes(bytes.size())
        , m_identity(!utf8 || bytes.size() == text.size())
    {
    }

    qsizetype toByte(qsizetype unit)
    {
        unit = qBound(qsizetype(0), unit, m_text.size());
        if (m_identity)
            return qMin(unit, m_bytes);
        while (m_unit < unit)
            m_byte += width(m_text[m_unit++]);
        while (m_unit > unit)
            m_byte -= width(m_text[--m_unit]);
        return qMin(m_byte, m_bytes);
    }

    qsizetype toUnit(qsizetype byte)
    {
        byte = qBound(qsizetype(0), byte, m_bytes);
        if (m_identity)
            return qMin(byte, m_text.size());
        while (m_byte < byte && m_unit < m_text.size())
            m_byte += width(m_text[m_unit++]);
        while (m_byte > byte && m_unit > 0)
            m_byte -= width(m_text[--m_unit]);
        return m_unit;
    }

private:
    // UTF-8 bytes per UTF-16 unit; each half of a surrogate pair counts two.
    static int width(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? 1 : (u < 0x800 || QChar::isSurrogate(u)) ? 2 : 3;
    }

    const QString &m_text;
    qsizetype m_bytes;
    bool m_identity;
    qsizetype m_unit = 0;
    qsizetype m_byte = 0;
};

// Runs an engine over [0, subject end), keeping whole-word matches only if asked.
class Finder {
public:
    Finder(TSynEditSearchCustom &engine, QStringView text, qsizetype end, bool wholeWords)
        : m_engine(engine), m_text(text), m_wholeWords(wholeWords)
    {
        // The subject never ends inside a surrogate pair.
        if (end > 0 && end < text.size() && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
            --end;
        m_subject = text.first(end);
    }

    SearchMatch next(qsizetype from)
    {
        while (from <= m_subject.size()) {
            const SearchMatch m = m_engine.findFrom(m_subject, from);
            if (!m.found() || !m_wholeWords || isWholeWord(m))
                return m;
            from = stepOver(m_text, m.start);
        }
        return {};
    }

    // Where the search goes on after `m`: past it, or one character on after an empty match.
    qsizetype after(const SearchMatch &m) const { return m.length > 0 ? m.end() : stepOver(m_text, m.start); }

private:
    bool isWholeWord(const SearchMatch &m) const
    {
        if (m.start > 0 && isWordChar(m_text[m.start - 1]))
            return false;
        return m.end() >= m_text.size() || !isWordChar(m_text[m.end()]);
    }

    TSynEditSearchCustom &m_engine;
    QStringView m_text;
    QStringView m_subject;
    bool m_wholeWords;
};

// One undo step for everything the pass changes, also when it is left by an error.
class UndoGroup {
public:
    explicit UndoGroup(TSynEdit &editor) : m_editor(editor) { m_editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION); }
    ~UndoGroup() { m_editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    TSynEdit &m_editor;
};

// The document's bytes without a copy; valid until the document next changes.
QByteArray documentView(TSynEdit &editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const char *buffer = reinterpret_cast<const char *>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray::fromRawData(buffer, qsizetype(length));
}

// Case-insensitive search: the candidates for the first character are sifted out
// cheaply (most text is ASCII), and only those are compared the way Qt compares.
qsizetype indexOfIgnoringCase(QStringView text, QStringView pattern, qsizetype from)
{
    const QChar first = pattern.front();
    if (first.isSurrogate())
        return text.indexOf(pattern, from, Qt::CaseInsensitive);
    const char16_t folded = first.toCaseFolded().unicode();
    const bool asciiLetter = folded >= u'a' && folded <= u'z';
    const char16_t *data = text.utf16();
    const qsizetype last = text.size() - pattern.size();
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t c = data[i];
        bool candidate;
        if (c < 0x80)
            candidate = asciiLetter ? char16_t(c | 0x20) == folded : c == folded;
        else
            candidate = QChar(c).toCaseFolded().unicode() == folded || QChar::isSurrogate(c);
        if (candidate && text.sliced(i, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

struct Found {
    SearchMatch match;
    QString replacement;
};

} // namespace

void TSynEditSearch::setPattern(const QString &pattern, bool matchCase)
{
    m_pattern = pattern;
    m_case = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

SearchMatch TSynEditSearch::findFrom(QStringView text, qsizetype from)
{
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
    if (!regex.isValid())
        throw Error(QStringLiteral("Invalid regular expression: %1 at offset %2")
                        .arg(regex.errorString())
                        .arg(regex.patternErrorOffset()));
    regex.optimize();
    m_regex = regex;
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

QString expandCaptures(const QString &replace, const QRegularExpressionMatch &match)
{
    if (!replace.contains(QLatin1Char('\\')))
        return replace;
    const int groups = match.regularExpression().captureCount();
    QString out;
    out.reserve(replace.size());
    for (qsizetype i = 0; i < replace.size();) {
        if (replace[i] == QLatin1Char('\\') && i + 1 < replace.size()) {
            int group = replace[i + 1].digitValue();
            if (group > 0 && group <= groups) {
                qsizetype length = 2;
                if (i + 2 < replace.size()) {
                    const int second = replace[i + 2].digitValue();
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
        out += replace[i++];
    }
    return out;
}

EditSearch::EditSearch(TSynEdit *editor)
    : QObject(editor)
    , m_editor(editor)
{
}

qsizetype EditSearch::selStart() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

qsizetype EditSearch::selEnd() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
}

void EditSearch::setSelStart(qsizetype position)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(position), long(qMax(position, selEnd())));
}

void EditSearch::setSelEnd(qsizetype position)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(qMin(position, selStart())), long(position));
}

void EditSearch::setCaretPos(qsizetype position)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(position));
}

QPoint EditSearch::screenPosition(int line, int column) const
{
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(qMax(0, line - 1)));
    long pos = start;
    if (column > 1) {
        pos = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, long(column - 1));
        if (pos < start)
            pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(qMax(0, line - 1)));
    }
    const int x = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, pos));
    const int y = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, pos));
    return m_editor->viewport()->mapToGlobal(QPoint(x, y));
}

int EditSearch::lineHeight() const
{
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L));
}

int EditSearch::SearchReplace(const QString &search, const QString &replace, TSynSearchOptions options)
{
    if (search.isEmpty())
        return 0;
    TSynEditSearchCustom &engine = SearchEngine ? *SearchEngine : m_plain;
    engine.setPattern(search, options & ssoMatchCase);

    TSynEdit &ed = *m_editor;
    // A plain find reads the document in place; a replace pass keeps the text it
    // started from, since its questions see the document change.
    const bool replacing = options & ssoReplace;
    const QByteArray bytes = replacing ? ed.documentBytes() : documentView(ed);
    const QString text = ed.decode(bytes);
    PositionMap map(bytes, text, ed.isUtf8());

    const bool backwards = options & ssoBackwards;
    const qsizetype selA = selStart();
    const qsizetype selB = selEnd();
    qsizetype from = 0;
    qsizetype to = text.size();
    bool fromCaret = false;
    if ((options & ssoSelectedOnly) && selA != selB) {
        from = map.toUnit(selA);
        to = map.toUnit(selB);
    } else if (!(options & ssoEntireScope)) {
        // From the caret: past the current selection in the search's direction.
        fromCaret = true;
        if (backwards)
            to = map.toUnit(selA);
        else
            from = map.toUnit(selB);
    }
    Finder finder(engine, text, to, options & ssoWholeWord);

    auto select = [&](qsizetype b0, qsizetype b1) {
        const long anchor = long(backwards ? b1 : b0);
        const long caret = long(backwards ? b0 : b1);
        ed.SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
        ed.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, anchor, caret);
    };
    auto replaceRange = [&](qsizetype b0, qsizetype b1, const QByteArray &with) {
        ed.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(b0), long(b1));
        ed.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(with.size()), with.constData());
    };
    auto ask = [&](qsizetype b0) {
        TSynReplaceAction action = raReplace;
        if (OnReplaceText) {
            const long line = ed.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(b0));
            const long lineStart = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
            const long column = ed.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, long(b0));
            OnReplaceText(search, replace, int(line) + 1, int(column) + 1, action);
        }
        return action;
    };
    // Encoding the same replacement again and again is the common case.
    QString lastReplacement;
    QByteArray lastEncoded;
    auto encoded = [&](const QString &replacement) {
        if (lastEncoded.isNull() || replacement != lastReplacement) {
            lastReplacement = replacement;
            lastEncoded = ed.encode(replacement);
            if (lastEncoded.isNull())
                lastEncoded = QByteArray("");
        }
        return lastEncoded;
    };

    if (!backwards) {
        SearchMatch m = finder.next(from);
        // An empty match right at the caret is the one found last time.
        if (fromCaret && m.found() && m.length == 0 && m.start == from)
            m = finder.next(finder.after(m));
        if (!m.found())
            return 0;
        if (!(options & ssoReplace)) {
            select(map.toByte(m.start), map.toByte(m.end()));
            return 1;
        }

        const bool all = options & ssoReplaceAll;
        bool prompt = options & ssoPrompt;
        qsizetype delta = 0;   // how far the text after the last replacement has moved
        int count = 0;
        UndoGroup undo(ed);
        while (m.found() && prompt) {
            ++count;
            const qsizetype b0 = map.toByte(m.start) + delta;
            const qsizetype b1 = map.toByte(m.end()) + delta;
            select(b0, b1);
            const TSynReplaceAction action = ask(b0);
            if (action == raCancel)
                return count;
            if (action == raReplaceAll) {
                --count;   // counted again with the rest
                prompt = false;
                break;
            }
            if (action == raReplace) {
                const QByteArray with = encoded(engine.replacement(replace));
                replaceRange(b0, b1, with);
                delta += with.size() - (b1 - b0);
                setCaretPos(b0 + with.size());
            }
            if (!all)
                return count;
            m = finder.next(finder.after(m));
        }
        if (!m.found())
            return count;

        // The rest without asking: one new text for the region, one change to the document.
        const qsizetype regionStart = map.toByte(m.start);
        qsizetype copied = regionStart;
        QByteArray out;
        while (m.found()) {
            ++count;
            const qsizetype b0 = map.toByte(m.start);
            const qsizetype b1 = map.toByte(m.end());
            out.append(bytes.constData() + copied, b0 - copied);
            out.append(encoded(engine.replacement(replace)));
            copied = b1;
            if (!all)
                break;
            m = finder.next(finder.after(m));
        }
        replaceRange(regionStart + delta, copied + delta, out);
        setCaretPos(regionStart + delta + out.size());
        return count;
    }

    // Backwards: every match of the scope, in text order, then taken from the last.
    std::vector<Found> found;
    for (SearchMatch m = finder.next(from); m.found(); m = finder.next(finder.after(m))) {
        if (fromCaret && m.length == 0 && m.start == to)
            break;
        found.push_back({m, replacing ? engine.replacement(replace) : QString()});
    }
    if (found.empty())
        return 0;
    if (!replacing) {
        const SearchMatch &m = found.back().match;
        select(map.toByte(m.start), map.toByte(m.end()));
        return 1;
    }

    const bool all = options & ssoReplaceAll;
    bool prompt = options & ssoPrompt;
    int count = 0;
    UndoGroup undo(ed);
    qsizetype last = qsizetype(found.size()) - 1;
    const qsizetype first = all ? 0 : last;
    // Replacing a later match leaves the positions of the earlier ones as they were.
    for (; last >= first && prompt; --last) {
        ++count;
        const qsizetype b0 = map.toByte(found[last].match.start);
        const qsizetype b1 = map.toByte(found[last].match.end());
        select(b0, b1);
        const TSynReplaceAction action = ask(b0);
        if (action == raCancel)
            return count;
        if (action == raReplaceAll) {
            --count;
            prompt = false;
            break;
        }
        if (action == raReplace) {
            const QByteArray with = encoded(found[last].replacement);
            replaceRange(b0, b1, with);
            setCaretPos(b0);
        }
    }
    if (last < first)
        return count;

    const qsizetype regionStart = map.toByte(found[first].match.start);
    qsizetype copied = regionStart;
    QByteArray out;
    for (qsizetype i = first; i <= last; ++i) {
        ++count;
        const qsizetype b0 = map.toByte(found[i].match.start);
        out.append(bytes.constData() + copied, b0 - copied);
        out.append(encoded(found[i].replacement));
        copied = map.toByte(found[i].match.end());
    }
    replaceRange(regionStart, copied, out);
    setCaretPos(regionStart);
    return count;
}

} // namespace platform
