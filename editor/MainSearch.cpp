// Find and replace in the main window.
#include "Main.h"
#include "ui_Main.h"

#include "dlgConfirmReplace.h"
#include "platform/dialogs.h"
#include "platform/synedit.h"

#include <QMenuBar>

// The search object reports each found match through this callback, which asks the user in
// moCodeReplaceText; the window owns the search object as its parent.
void TfmMain::setupSearch()
{
    m_search = new ScriptSearch(ui->moCode, this, [this](const QString &search, const QString &replace, int line,
                                                         int column, platform::TSynReplaceAction &action) {
        moCodeReplaceText(search, replace, line, column, action);
    });
}

void TfmMain::actSearchExecute()
{
    m_search->OpenSearchDialog(false);
}

void TfmMain::actSearchNextExecute()
{
    m_search->ExecuteSearch(false, false);
}

void TfmMain::actSearchPrevExecute()
{
    m_search->ExecuteSearch(false, true);
}

void TfmMain::actSearchReplaceExecute()
{
    m_search->OpenSearchDialog(true);
}

void TfmMain::moCodeReplaceText(const QString &ASearch, const QString &AReplace, int Line, int Column,
                                platform::TSynReplaceAction &Action)
{
    // Replacing a text with itself changes nothing, so the match is skipped without asking.
    if (ASearch == AReplace) {
        Action = platform::raSkip;
        return;
    }
    const QPoint match = m_search->screenPosition(Line, Column);
    // The client area lies below the menu bar.
    const QPoint topLeft = mapToGlobal(QPoint(0, menuBar()->sizeHint().height()));
    const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
    // The dialog is made on first use and then reused; its own constructor makes the application
    // free it at exit.
    if (!ConfirmReplaceDialog)
        ConfirmReplaceDialog = new TConfirmReplaceDialog;
    // The bounds are the window's client area in screen coordinates, and the matched line runs
    // from the match's top down one line height, so the dialog lands just above or below that
    // line.
    ConfirmReplaceDialog->Prepare({topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()}, match.x(), match.y(),
                                  match.y() + m_search->lineHeight(), ASearch);
    // Yes, No and Yes to All map to replace, skip and replace all; any other result, including
    // Escape and the close box, cancels the rest of the replace.
    switch (platform::execModal(*ConfirmReplaceDialog)) {
    case platform::mrYes: Action = platform::raReplace; break;
    case platform::mrNo: Action = platform::raSkip; break;
    case platform::mrYesToAll: Action = platform::raReplaceAll; break;
    default: Action = platform::raCancel; break;
    }
}
