#pragma once
// Search and replace over the editor control: the operation that runs an engine
// (platform/core/textsearch.h), selects each match, asks before each replacement
// when prompting, and makes one undo step of a pass.

#include "platform/core/textsearch.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

namespace platform {

class TSynEdit;

enum TSynSearchOption : unsigned {
    ssoMatchCase = 0x01,
    ssoWholeWord = 0x02,
    ssoBackwards = 0x04,
    ssoEntireScope = 0x08,     // the whole text (or selection) instead of starting at the caret
    ssoSelectedOnly = 0x10,    // bounded by the selection; with no selection, the whole text
    ssoReplace = 0x20,
    ssoReplaceAll = 0x40,
    ssoPrompt = 0x80,
};
using TSynSearchOptions = unsigned;

// The answer to a question before one replacement.
enum TSynReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

// The search-and-replace operation of one editor control.
class EditSearch : public QObject {
public:
    explicit EditSearch(TSynEdit *editor);

    // The engine of the next search; none: a plain one.
    TSynEditSearchCustom *SearchEngine = nullptr;
    // Raised before each replacement when prompting, with the match selected and in
    // view; Line and Column count from 1. Unset: every match is replaced.
    std::function<void(const QString &ASearch, const QString &AReplace, int Line, int Column,
                       TSynReplaceAction &Action)>
        OnReplaceText;

    // Finds `search` as the options say and selects the match; with ssoReplace replaces
    // it (with ssoReplaceAll every match of the scope). The number of matches found,
    // 0 at once for an empty search text. Raises platform::Error for a pattern the
    // engine rejects, before anything changes.
    int SearchReplace(const QString &search, const QString &replace, TSynSearchOptions options);

    // The selection's earlier and later end and the caret, as document positions.
    qsizetype selStart() const;
    qsizetype selEnd() const;
    void setSelStart(qsizetype position);
    void setSelEnd(qsizetype position);
    void setCaretPos(qsizetype position);   // leaves nothing selected

    // The top-left corner of a character cell on the screen, and the height of a line.
    QPoint screenPosition(int line, int column) const;
    int lineHeight() const;

private:
    TSynEdit *m_editor;
    TSynEditSearch m_plain;
};

} // namespace platform
