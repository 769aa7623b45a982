#include "editsearch.h"

#include "synedit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

// One undo step for everything the pass changes, also when it is left by an error.
class UndoGroup {
public:
    explicit UndoGroup(TSynEdit &editor) : m_editor(editor) { m_editor.beginUndoAction(); }
    ~UndoGroup() { m_editor.endUndoAction(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    TSynEdit &m_editor;
};

// Selects [b0, b1) with the caret at the end the search moves toward, and shows it.
void selectMatch(TSynEdit &editor, qsizetype b0, qsizetype b1, bool backwards)
{
    const qsizetype anchor = backwards ? b1 : b0;
    const qsizetype caret = backwards ? b0 : b1;
    editor.selectRange(anchor, caret);
    editor.scrollToRange(anchor, caret);
}

struct Found {
    SearchMatch match;
    QString replacement;
};

// Where a search looks, in UTF-16 units of the decoded text.
struct Scope {
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype caret = -1;   // a search from the caret: where it starts; else -1
};

Scope searchScope(const TSynEdit &editor, TSynEdit::TextOffsets &map, qsizetype size, TSynSearchOptions options)
{
    const qsizetype selA = editor.selectionStartPos();
    const qsizetype selB = editor.selectionEndPos();
    Scope scope{0, size, -1};
    if ((options & ssoSelectedOnly) && selA != selB) {
        scope.from = map.unit(selA);
        scope.to = map.unit(selB);
    } else if (!(options & ssoEntireScope)) {
        // From the caret: past the current selection in the search's direction.
        if (options & ssoBackwards)
            scope.to = scope.caret = map.unit(selA);
        else
            scope.from = scope.caret = map.unit(selB);
    }
    return scope;
}

// Calls `visit` with each match of the scope, nearest the caret first, until it
// returns false: in text order, or from the last one when `backwards`. With
// `replace`, each comes with its replacement, built while the engine still holds it.
template <typename Visit>
void forEachMatch(MatchFinder &finder, const Scope &scope, bool backwards, const QString *replace, Visit visit)
{
    // An empty match at the caret is the one found last time.
    auto foundBefore = [&](const SearchMatch &m) { return m.length == 0 && m.start == scope.caret; };
    auto found = [&](const SearchMatch &m) { return Found{m, replace ? finder.replacement(*replace) : QString()}; };
    std::vector<Found> all;
    for (SearchMatch m = finder.next(scope.from); m.found(); m = finder.next(finder.after(m))) {
        if (foundBefore(m))
            continue;
        if (backwards)
            all.push_back(found(m));
        else if (!visit(found(m)))
            return;
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!visit(*it))
            return;
}

// A replace pass over the matches as forEachMatch gives them: asks before each one
// while prompting, and splices the rest (all of them without a question) into the
// document as one change.
class ReplacePass {
public:
    using Ask = std::function<void(int line, int column, TSynReplaceAction &action)>;

    ReplacePass(TSynEdit &editor, const QByteArray &bytes, TSynEdit::TextOffsets &map, TSynSearchOptions options,
                Ask ask)
        : m_editor(editor), m_bytes(bytes), m_map(map), m_backwards(options & ssoBackwards),
          m_all(options & ssoReplaceAll), m_prompt(options & ssoPrompt), m_ask(std::move(ask))
    {
    }

    // False when the pass is over.
    bool visit(const Found &f)
    {
        if (!m_undo)
            m_undo.emplace(m_editor);
        ++m_count;
        if (m_prompt && !askAndReplace(f))
            return false;
        if (!m_prompt)
            m_rest.push_back(f);
        return m_all;
    }

    int finish()
    {
        splice();
        return m_count;
    }

private:
    // False when the user cancels. Answering "all" ends the questions: this match
    // and the rest are spliced.
    bool askAndReplace(const Found &f)
    {
        const qsizetype b0 = m_map.position(f.match.start) + m_shift;
        const qsizetype b1 = m_map.position(f.match.end()) + m_shift;
        selectMatch(m_editor, b0, b1, m_backwards);
        TSynReplaceAction action = raReplace;
        if (m_ask)
            m_ask(m_editor.lineOf(b0), m_editor.columnOf(b0), action);
        if (action == raCancel)
            return false;
        if (action == raReplaceAll) {
            m_prompt = false;
            return true;
        }
        if (action == raReplace) {
            const QByteArray with = encoded(f.replacement);
            m_editor.replaceRange(b0, b1, with);
            // Walking forward, every edit lies before the next match; backward, after it.
            if (!m_backwards)
                m_shift += with.size() - (b1 - b0);
            m_editor.setCaretPos(m_backwards ? b0 : b0 + with.size());
        }
        return true;
    }

    // One new text for the region of the rest, one change to the document.
    void splice()
    {
        if (m_rest.empty())
            return;
        if (m_backwards)
            std::reverse(m_rest.begin(), m_rest.end());
        const qsizetype regionStart = m_map.position(m_rest.front().match.start);
        qsizetype copied = regionStart;
        QByteArray out;
        for (const Found &f : m_rest) {
            const qsizetype b0 = m_map.position(f.match.start);
            out.append(m_bytes.constData() + copied, b0 - copied);
            out.append(encoded(f.replacement));
            copied = m_map.position(f.match.end());
        }
        const qsizetype at = regionStart + m_shift;
        m_editor.replaceRange(at, copied + m_shift, out);
        m_editor.setCaretPos(m_backwards ? at : at + out.size());
    }

    // Encoding the same replacement again and again is the common case.
    const QByteArray &encoded(const QString &replacement)
    {
        if (m_lastEncoded.isNull() || replacement != m_lastReplacement) {
            m_lastReplacement = replacement;
            m_lastEncoded = m_editor.encode(replacement);
            if (m_lastEncoded.isNull())
                m_lastEncoded = QByteArray("");
        }
        return m_lastEncoded;
    }

    TSynEdit &m_editor;
    const QByteArray &m_bytes;
    TSynEdit::TextOffsets &m_map;
    const bool m_backwards;
    const bool m_all;
    bool m_prompt;
    Ask m_ask;
    std::optional<UndoGroup> m_undo;
    int m_count = 0;
    qsizetype m_shift = 0;   // how far the text after the replacements made so far has moved
    std::vector<Found> m_rest;
    QString m_lastReplacement;
    QByteArray m_lastEncoded;
};

} // namespace

EditSearch::EditSearch(TSynEdit *editor)
    : QObject(editor)
    , m_editor(editor)
{
}

qsizetype EditSearch::selStart() const
{
    return m_editor->selectionStartPos();
}

qsizetype EditSearch::selEnd() const
{
    return m_editor->selectionEndPos();
}

void EditSearch::setSelStart(qsizetype position)
{
    m_editor->selectRange(position, qMax(position, selEnd()));
}

void EditSearch::setSelEnd(qsizetype position)
{
    m_editor->selectRange(qMin(position, selStart()), position);
}

void EditSearch::setCaretPos(qsizetype position)
{
    m_editor->setCaretPos(position);
}

QPoint EditSearch::screenPosition(int line, int column) const
{
    return m_editor->screenPoint(m_editor->positionOf(line, column));
}

int EditSearch::lineHeight() const
{
    return m_editor->lineHeight(1);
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
    const bool backwards = options & ssoBackwards;
    const QByteArray bytes = replacing ? ed.documentBytes() : ed.documentView();
    const QString text = ed.decode(bytes);
    TSynEdit::TextOffsets map(bytes, text);
    const Scope scope = searchScope(ed, map, text.size(), options);
    MatchFinder finder(engine, text, scope.to, options & ssoWholeWord);

    if (!replacing) {
        int found = 0;
        forEachMatch(finder, scope, backwards, nullptr, [&](const Found &f) {
            selectMatch(ed, map.position(f.match.start), map.position(f.match.end()), backwards);
            found = 1;
            return false;
        });
        return found;
    }

    ReplacePass::Ask ask;
    if (OnReplaceText)
        ask = [&](int line, int column, TSynReplaceAction &action) { OnReplaceText(search, replace, line, column, action); };
    ReplacePass pass(ed, bytes, map, options, ask);
    forEachMatch(finder, scope, backwards, &replace, [&](const Found &f) { return pass.visit(f); });
    return pass.finish();
}

} // namespace platform
