// Find and replace in the main window.
#include "Main.h"
#include "ui_Main.h"

#include "dlgConfirmReplace.h"
#include "dlgReplaceText.h"
#include "dlgSearchText.h"
#include "platform/dialogs.h"
#include "platform/synedit.h"

#include <QMenuBar>
#include <memory>

void TfmMain::actSearchExecute()
{
    OpenSearchDialog(false);
}

void TfmMain::actSearchNextExecute()
{
    ExecuteSearch(false, false);
}

void TfmMain::actSearchPrevExecute()
{
    ExecuteSearch(false, true);
}

void TfmMain::actSearchReplaceExecute()
{
    OpenSearchDialog(true);
}

platform::EditSearch &TfmMain::moCodeSearch()
{
    // Attached to the editor the first time a search needs it.
    if (!m_moCodeSearch) {
        m_moCodeSearch = new platform::EditSearch(ui->moCode);
        m_moCodeSearch->SearchEngine = SynEditSearch;
        m_moCodeSearch->OnReplaceText = [this](const QString &search, const QString &replace, int line, int column,
                                               platform::TSynReplaceAction &action) {
            moCodeReplaceText(search, replace, line, column, action);
        };
    }
    return *m_moCodeSearch;
}

void TfmMain::OpenSearchDialog(bool replace)
{
    SetStatus(QString());
    std::unique_ptr<TTextSearchDialog> dialog;
    TTextReplaceDialog *replaceDialog = nullptr;
    if (replace)
        dialog.reset(replaceDialog = new TTextReplaceDialog(this));
    else
        dialog.reset(new TTextSearchDialog(this));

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

    ContinueFromCaret = LastSearch.FromCaret;
    if (!LastSearch.Text.isEmpty()) {
        ExecuteSearch(replace, LastSearch.Backwards);
        ContinueFromCaret = true;
    }
}

platform::TSynSearchOptions TfmMain::searchOptions(bool replace, bool backwards, const TSearchSettings &search,
                                                   bool continueFromCaret)
{
    platform::TSynSearchOptions options = 0;
    if (replace)
        options |= platform::ssoReplace | platform::ssoReplaceAll | platform::ssoPrompt;
    if (backwards)
        options |= platform::ssoBackwards;
    if (search.CaseSensitive)
        options |= platform::ssoMatchCase;
    if (!continueFromCaret)
        options |= platform::ssoEntireScope;
    if (search.SelectedOnly)
        options |= platform::ssoSelectedOnly;
    if (search.WholeWords)
        options |= platform::ssoWholeWord;
    return options;
}

void TfmMain::ExecuteSearch(bool replace, bool backwards)
{
    SetStatus(QString());
    const platform::TSynSearchOptions options = searchOptions(replace, backwards, LastSearch, ContinueFromCaret);
    platform::EditSearch &search = moCodeSearch();
    search.SearchEngine = LastSearch.RegularExpression ? static_cast<platform::TSynEditSearchCustom *>(SynEditRegexSearch)
                                                       : SynEditSearch;
    if (search.SearchReplace(LastSearch.Text, LastSearch.ReplaceText, options) == 0) {
        platform::beep();
        SetStatus(QStringLiteral("Text not found."));
        if (backwards)
            search.setSelEnd(search.selStart());
        else
            search.setSelStart(search.selEnd());
        search.setCaretPos(search.selStart());
    }
    // Its FormDestroy empties the reference; the next question makes a new one.
    delete ConfirmReplaceDialog;
}

void TfmMain::moCodeReplaceText(const QString &ASearch, const QString &AReplace, int Line, int Column,
                                platform::TSynReplaceAction &Action)
{
    if (ASearch == AReplace) {
        Action = platform::raSkip;
        return;
    }
    const QPoint match = moCodeSearch().screenPosition(Line, Column);
    // The client area lies below the menu bar.
    const QPoint topLeft = mapToGlobal(QPoint(0, menuBar()->sizeHint().height()));
    const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
    if (!ConfirmReplaceDialog)
        ConfirmReplaceDialog = new TConfirmReplaceDialog;
    ConfirmReplaceDialog->Prepare({topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()}, match.x(), match.y(),
                                  match.y() + moCodeSearch().lineHeight(), ASearch);
    switch (platform::execModal(*ConfirmReplaceDialog)) {
    case platform::mrYes: Action = platform::raReplace; break;
    case platform::mrNo: Action = platform::raSkip; break;
    case platform::mrYesToAll: Action = platform::raReplaceAll; break;
    default: Action = platform::raCancel; break;
    }
}
