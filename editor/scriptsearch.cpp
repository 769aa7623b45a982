/*
 * Runs find and replace on the editor from the last confirmed settings. OpenSearchDialog fills a
 * Find or Replace dialog from LastSearch, copies back what OK confirmed and runs the search at
 * once when the text is non-empty. ExecuteSearch turns LastSearch into editor options, chooses the
 * plain or regular-expression engine and runs the edit walk. ContinueFromCaret carries over
 * between calls: once a dialog search has run, repeats start at the caret instead of covering the
 * whole scope.
 */
#include "scriptsearch.h"

#include "dlgConfirmReplace.h"
#include "dlgReplaceText.h"
#include "dlgSearchText.h"
#include "editor/shared.h"
#include "platform/dialogs.h"
#include "platform/synedit.h"

#include <memory>

ScriptSearch::ScriptSearch(platform::TSynEdit *editor, QWidget *owner, Question ask)
    : QObject(owner)
    , m_owner(owner)
    , m_walk(new platform::EditSearch(editor))
{
    // The plain engine serves until ExecuteSearch chooses again.
    m_walk->SearchEngine = &SynEditSearch;
    m_walk->OnReplaceText = std::move(ask);
}

void ScriptSearch::OpenSearchDialog(bool replace)
{
    SetStatus(QString());
    std::unique_ptr<TTextSearchDialog> dialog;
    TTextReplaceDialog *replaceDialog = nullptr;
    // replaceDialog is the same object as dialog, typed for the replace fields and null for Find.
    // The unique_ptr owns it.
    if (replace)
        dialog.reset(replaceDialog = new TTextReplaceDialog(m_owner));
    else
        dialog.reset(new TTextSearchDialog(m_owner));

    dialog->setSearchBackwards(LastSearch.Backwards);
    dialog->setSearchCaseSensitive(LastSearch.CaseSensitive);
    dialog->setSearchFromCursor(LastSearch.FromCaret);
    dialog->setSearchSelectedOnly(LastSearch.SelectedOnly);
    dialog->setSearchText(LastSearch.Text);
    dialog->setSearchTextHistory(LastSearch.TextHistory);
    if (replaceDialog) {
        replaceDialog->setReplaceText(LastSearch.ReplaceText);
        replaceDialog->setReplaceTextHistory(LastSearch.ReplaceHistory);
    }
    dialog->setSearchWholeWords(LastSearch.WholeWords);

    // Any result but OK leaves LastSearch and ContinueFromCaret as they were.
    if (platform::execModal(*dialog) != platform::mrOk)
        return;

    LastSearch.Backwards = dialog->SearchBackwards();
    LastSearch.CaseSensitive = dialog->SearchCaseSensitive();
    LastSearch.FromCaret = dialog->SearchFromCursor();
    LastSearch.SelectedOnly = dialog->SearchSelectedOnly();
    LastSearch.WholeWords = dialog->SearchWholeWords();
    LastSearch.RegularExpression = dialog->SearchRegularExpression();
    LastSearch.Text = dialog->SearchText();
    LastSearch.TextHistory = dialog->SearchTextHistory();
    if (replaceDialog) {
        LastSearch.ReplaceText = replaceDialog->ReplaceText();
        LastSearch.ReplaceHistory = replaceDialog->ReplaceTextHistory();
    }

    // The first run follows the dialog's From caret box. Afterwards the flag is true, so later
    // calls to ExecuteSearch continue from wherever the caret is.
    ContinueFromCaret = LastSearch.FromCaret;
    if (!LastSearch.Text.isEmpty()) {
        ExecuteSearch(replace, LastSearch.Backwards);
        ContinueFromCaret = true;
    }
}

platform::TSynSearchOptions ScriptSearch::searchOptions(bool replace, bool backwards, const TSearchSettings &search,
                                                        bool continueFromCaret)
{
    platform::TSynSearchOptions options = 0;
    if (replace)
        options |= platform::ssoReplace | platform::ssoReplaceAll | platform::ssoPrompt;
    if (backwards)
        options |= platform::ssoBackwards;
    if (search.CaseSensitive)
        options |= platform::ssoMatchCase;
    // For example, with From caret off, the first run adds ssoEntireScope. The repeat after it,
    // with ContinueFromCaret true, does not.
    if (!continueFromCaret)
        options |= platform::ssoEntireScope;
    if (search.SelectedOnly)
        options |= platform::ssoSelectedOnly;
    if (search.WholeWords)
        options |= platform::ssoWholeWord;
    return options;
}

void ScriptSearch::ExecuteSearch(bool replace, bool backwards)
{
    SetStatus(QString());
    const platform::TSynSearchOptions options = searchOptions(replace, backwards, LastSearch, ContinueFromCaret);
    platform::EditSearch &search = *m_walk;
    search.SearchEngine = LastSearch.RegularExpression ? static_cast<platform::TSynEditSearchCustom *>(&SynEditRegexSearch)
                                                       : &SynEditSearch;
    if (search.SearchReplace(LastSearch.Text, LastSearch.ReplaceText, options) == 0) {
        platform::beep();
        SetStatus(QStringLiteral("Text not found."));
        // With no match, the selection collapses to its start when searching backwards, else to
        // its end, and the caret goes there.
        if (backwards)
            search.setSelEnd(search.selStart());
        else
            search.setSelStart(search.selEnd());
        search.setCaretPos(search.selStart());
    }
    // Its FormDestroy empties the reference; the next question makes a new one.
    delete ConfirmReplaceDialog;
}
