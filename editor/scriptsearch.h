#pragma once
// Find and replace in the main window's script: the last search, the two
// engines, the edit walk over the editor, and the dialogs that set the search.

#include "platform/editsearch.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace platform {
class TSynEdit;
}

class ScriptSearch : public QObject {
public:
    // The stored search settings: the last dialog closed with OK; never saved.
    struct TSearchSettings {
        bool Backwards = false;
        bool CaseSensitive = false;
        bool FromCaret = false;
        bool SelectedOnly = false;
        bool WholeWords = false;
        bool RegularExpression = false;
        QString Text;
        QString TextHistory;
        QString ReplaceText;
        QString ReplaceHistory;
    };
    // The question before each replacement: search, replacement, line, column, answer.
    using Question = std::function<void(const QString &, const QString &, int, int, platform::TSynReplaceAction &)>;

    // The dialogs belong to `owner`.
    ScriptSearch(platform::TSynEdit *editor, QWidget *owner, Question ask);

    // The Find (or Replace) dialog, then the search it sets.
    void OpenSearchDialog(bool replace);
    // The stored search again, from the caret as the last one left it.
    void ExecuteSearch(bool replace, bool backwards);

    // The options the editor's search is given.
    static platform::TSynSearchOptions searchOptions(bool replace, bool backwards, const TSearchSettings &search,
                                                     bool continueFromCaret);
    const TSearchSettings &lastSearch() const { return LastSearch; }
    bool continueFromCaret() const { return ContinueFromCaret; }

    // Where a match stands on the screen, and the height of its line.
    QPoint screenPosition(int line, int column) const { return m_walk->screenPosition(line, column); }
    int lineHeight() const { return m_walk->lineHeight(); }

private:
    QWidget *m_owner;
    TSearchSettings LastSearch;
    bool ContinueFromCaret = false;
    platform::TSynEditSearch SynEditSearch;
    platform::TSynEditRegexSearch SynEditRegexSearch;
    platform::EditSearch *m_walk;   // the editor's child
};
