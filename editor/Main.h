#pragma once
// The editor's main window and the state its commands share.

#include <QMainWindow>
#include <QStringList>

#include "editor/includecompletion.h"
#include "editor/scriptsearch.h"
#include "editor/shared.h"

class QLabel;
class QMenu;

namespace Ui {
class TfmMain;
}

class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    Ui::TfmMain *form() const { return ui; }
    QLabel *statusPanel(int index) const;

    // Start-up and shut-down.
    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void FormClose();
    void FormDestroy();

    // Main window and status line.
    void FormResize();
    void moCodeStatusChange();

    // File commands.
    void miNewClick();
    void miOpenClick();
    void miSaveClick();
    void miSaveAsClick();
    void miCloseClick();
    void miExitClick();
    void moCodeChange();
    bool AskSaveChanges();               // false: abandon the command
    void SetFileOpenState(bool open);
    // The one place CurrentFile changes; the title and the file-bound menu items
    // follow it. Save As names the file in the title only once it is written.
    enum class Title { Now, Later };
    void SetCurrentFile(const QString &file, Title title = Title::Now);
    // The one place Modified changes; the Save button follows it.
    void SetModified(bool modified);

    // Menu state and edit commands.
    void miFileClick();
    void miEditClick();
    void miBuildClick();
    void pmMainPopup();
    void miUndoClick();
    void miCutClick();
    void miCopyClick();
    void miPasteClick();
    void miDeleteClick();
    void miSelectAllClick();

    // Include scan and function list.
    QString GetToken(const QString &text, int number, const QString &delimiter);
    QString Tkn(const QString &text, int number);
    void lbFunctionsClick();
    void lbFunctionsDblClick();
    // Name completion and parameter hints.
    IncludeCompletion &completion() const { return *m_completion; }
    void scpParamsExecute(platform::SynCompletionType Kind, QObject *Sender, QString &CurrentInput, int &x, int &y,
                          bool &CanExecute);

    // Compile and run options.
    void miCompileClick();
    void miCompileRunClick();
    void miRunOptionsClick();
    // Compile/Run's last step: the compiled file into RunCopyDir, then RunExeFile
    // started; a failure is shown, and a failed copy starts nothing.
    void copyAndStart(const QString &compiled);

    // Search and replace.
    ScriptSearch &search() const { return *m_search; }
    void actSearchExecute();
    void actSearchNextExecute();
    void actSearchPrevExecute();
    void actSearchReplaceExecute();
    // moCode's question before each replacement.
    void moCodeReplaceText(const QString &ASearch, const QString &AReplace, int Line, int Column,
                           platform::TSynReplaceAction &Action);

    // File association, go to line, font, function-list toggle, help and about.
    void MakeAssoc(bool associate);
    void miAssocClick();
    void miGotoClick();
    void miFontClick();
    void miShowFunctionListClick();
    void miHelpTopicsClick();
    void miAboutClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupFileMenu();
    void setupEditMenu();
    void setupBuildMenu();
    void setupOptionsMenu();
    void setupHelpMenu();
    void setupToolbar();
    void setupEditor();
    void setupStatusBar();
    void setupCompletion();
    void setupSearch();
    void showTitle();
    void updateFileCommands();
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int width, int height);

    Ui::TfmMain *ui;
    QMenu *pmMain = nullptr;
    QLabel *m_panels[2] = {nullptr, nullptr};
    IncludeCompletion *m_completion = nullptr;
    ScriptSearch *m_search = nullptr;
};
