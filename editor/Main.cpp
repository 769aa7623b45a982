/*
 * Builds the editor's main window and routes its commands and window events to handlers wrapped by
 * guard or guarded. The constructor fixes up the designer form and runs each setup step, then
 * records the first window built in fmMain and calls FormCreate, which applies stored settings,
 * scans the include folder and opens a file named on the command line. SetStatus and ShowError
 * reach the window through fmMain, so they do nothing visible before it is set or after it is
 * cleared. Closing goes through FormCloseQuery, which may refuse, and then FormClose, which stores
 * the restored window bounds.
 */
#include "Main.h"
#include "ui_Main.h"

#include "editor/settings.h"
#include "platform/core/exedir.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using platform::guard;

TfmMain::TfmMain(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TfmMain)
{
    // Registered before setupUi, which may take the form's icons from this resource.
    Q_INIT_RESOURCE(quillo);
    ui->setupUi(this);
    // These actions become separators only after setupUi has already given the toolbar its
    // widgets.
    for (QAction *separator : {ui->N1, ui->N2, ui->N3, ui->N4, ui->N5, ui->N6, ui->N7, ui->N8, ui->N9,
                               ui->tbSpace1, ui->ToolButton5, ui->tbSpace2})
        separator->setSeparator(true);
    // The toolbar made its buttons before the separators were marked as such.
    const QList<QAction *> buttons = ui->tbMain->actions();
    // Collects the tool buttons that the bar made for the actions before they were marked.
    QList<QToolButton *> made;
    for (QAction *a : buttons)
        if (auto *button = qobject_cast<QToolButton *>(ui->tbMain->widgetForAction(a)))
            made << button;
    // Clearing and adding the same actions again makes the bar build separator widgets for the
    // marked ones.
    ui->tbMain->clear();
    // The bar would drop them later; until then assistive technology lists every button twice.
    qDeleteAll(made);
    ui->tbMain->addActions(buttons);
    // The gaps are the form's, whatever width the style gives a separator.
    const std::pair<QAction *, int> gaps[] = {{ui->tbSpace1, 6}, {ui->ToolButton5, 8}, {ui->tbSpace2, 6}};
    // Fixed widths of 6, 8 and 6 pixels for the three toolbar separators.
    for (const auto &[separator, width] : gaps)
        ui->tbMain->widgetForAction(separator)->setFixedWidth(width);
    setupStatusBar();
    setupToolbar();
    setupEditor();
    setupCompletion();
    setupSearch();
    setupFileMenu();
    setupEditMenu();
    setupBuildMenu();
    setupOptionsMenu();
    setupHelpMenu();
    // Default position and client size; FormCreate passes these to settings::read and then applies
    // the stored values.
    move(192, 108);
    setClientSize(744, 432);
    // No file open, whatever a window before this one left.
    SetCurrentFile(QString());
    SetModified(false);

    // Only the first window built becomes fmMain; later ones leave it unchanged.
    if (!fmMain)
        fmMain = this;
    // Runs after fmMain is set, because SetStatus inside FormCreate writes through fmMain.
    platform::guarded([this] { FormCreate(); });
}

TfmMain::~TfmMain()
{
    // FormDestroy runs while fmMain and ui still point at this window; ui is deleted last.
    platform::guarded([this] { FormDestroy(); });
    if (fmMain == this)
        fmMain = nullptr;
    delete ui;
}

QLabel *TfmMain::statusPanel(int index) const
{
    // No bounds check: only 0 (messages) and 1 (line and column) exist.
    return m_panels[index];
}

void TfmMain::setupStatusBar()
{
    // Two sunken panels: 0 receives SetStatus messages and 1 the caret position.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(ui->sbMain);
        m_panels[i]->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    // Panel 0 has a fixed width that FormResize later changes; panel 1, with stretch 1, takes the
    // rest of the bar.
    m_panels[0]->setFixedWidth(50);
    ui->sbMain->addWidget(m_panels[0]);
    ui->sbMain->addWidget(m_panels[1], 1);
    ui->sbMain->setFixedHeight(19);
}

void TfmMain::setupToolbar()
{
    ui->tbMain->setFixedHeight(29);
    ui->tbMain->setContentsMargins(4, 0, 0, 0);
    connect(ui->tbNew, &QAction::triggered, this, guard(this, &TfmMain::miNewClick));
    connect(ui->tbOpen, &QAction::triggered, this, guard(this, &TfmMain::miOpenClick));
    connect(ui->tbSave, &QAction::triggered, this, guard(this, &TfmMain::miSaveClick));
    connect(ui->tbFind, &QAction::triggered, this, guard(this, &TfmMain::actSearchExecute));
    connect(ui->tbFindNext, &QAction::triggered, this, guard(this, &TfmMain::actSearchNextExecute));
    connect(ui->tbFindPrev, &QAction::triggered, this, guard(this, &TfmMain::actSearchPrevExecute));
    connect(ui->tbReplace, &QAction::triggered, this, guard(this, &TfmMain::actSearchReplaceExecute));
    connect(ui->tbCompile, &QAction::triggered, this, guard(this, &TfmMain::miCompileClick));
    connect(ui->tbCompileRun, &QAction::triggered, this, guard(this, &TfmMain::miCompileRunClick));
    connect(ui->tbHelpTopics, &QAction::triggered, this, guard(this, &TfmMain::miHelpTopicsClick));
}

void TfmMain::setupEditor()
{
    // The splitter resizes the function list, which starts 185 pixels wide.
    ui->spLitter->setControl(ui->lbFunctions);
    ui->lbFunctions->setFixedWidth(185);
    connect(ui->moCode, &platform::TSynEdit::changed, this, guard(this, &TfmMain::moCodeChange));
    connect(ui->moCode, &platform::TSynEdit::statusChanged, this, guard(this, &TfmMain::moCodeStatusChange));
    // Both a change of row and a plain click call lbFunctionsClick, so clicking the row that is
    // already current runs it as well.
    connect(ui->lbFunctions, &platform::TListBox::currentRowChanged, this, guard(this, &TfmMain::lbFunctionsClick));
    connect(ui->lbFunctions, &QAbstractItemView::clicked, this, guard(this, &TfmMain::lbFunctionsClick));
    connect(ui->lbFunctions, &QAbstractItemView::doubleClicked, this, guard(this, &TfmMain::lbFunctionsDblClick));

    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    pmMain->addActions({ui->piUndo, ui->N8, ui->piCut, ui->piCopy, ui->piPaste, ui->piDelete, ui->N7,
                        ui->piSelectAll});
    connect(ui->piUndo, &QAction::triggered, this, guard(this, &TfmMain::miUndoClick));
    connect(ui->piCut, &QAction::triggered, this, guard(this, &TfmMain::miCutClick));
    connect(ui->piCopy, &QAction::triggered, this, guard(this, &TfmMain::miCopyClick));
    connect(ui->piPaste, &QAction::triggered, this, guard(this, &TfmMain::miPasteClick));
    connect(ui->piDelete, &QAction::triggered, this, guard(this, &TfmMain::miDeleteClick));
    connect(ui->piSelectAll, &QAction::triggered, this, guard(this, &TfmMain::miSelectAllClick));
    // The popup's items are enabled or disabled by pmMainPopup just before it opens at the click
    // position.
    connect(ui->moCode, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        platform::guarded([this] { pmMainPopup(); });
        pmMain->exec(ui->moCode->mapToGlobal(pos));
    });

    // F10 opens the first menu, as Alt alone reaches the menu bar.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(ui->miFile->menuAction()); });

    // Menu shortcuts act while the focus is in the editor.
    QList<QKeySequence> keys;
    // Only actions that exist at this point are gathered; setupCompletion and setupSearch run
    // after this.
    for (QAction *a : findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            keys << a->shortcut();
    ui->moCode->setReservedShortcuts(keys);
}

void TfmMain::setupFileMenu()
{
    // Each menu sets its items' enabled state as it is about to open.
    connect(ui->miFile, &QMenu::aboutToShow, this, guard(this, &TfmMain::miFileClick));
    connect(ui->miNew, &QAction::triggered, this, guard(this, &TfmMain::miNewClick));
    connect(ui->miOpen, &QAction::triggered, this, guard(this, &TfmMain::miOpenClick));
    connect(ui->miClose, &QAction::triggered, this, guard(this, &TfmMain::miCloseClick));
    connect(ui->miSave, &QAction::triggered, this, guard(this, &TfmMain::miSaveClick));
    connect(ui->miSaveAs, &QAction::triggered, this, guard(this, &TfmMain::miSaveAsClick));
    connect(ui->miExit, &QAction::triggered, this, guard(this, &TfmMain::miExitClick));
}

void TfmMain::setupEditMenu()
{
    connect(ui->miEdit, &QMenu::aboutToShow, this, guard(this, &TfmMain::miEditClick));
    connect(ui->miUndo, &QAction::triggered, this, guard(this, &TfmMain::miUndoClick));
    connect(ui->miCut, &QAction::triggered, this, guard(this, &TfmMain::miCutClick));
    connect(ui->miCopy, &QAction::triggered, this, guard(this, &TfmMain::miCopyClick));
    connect(ui->miPaste, &QAction::triggered, this, guard(this, &TfmMain::miPasteClick));
    connect(ui->miDelete, &QAction::triggered, this, guard(this, &TfmMain::miDeleteClick));
    connect(ui->miFind, &QAction::triggered, this, guard(this, &TfmMain::actSearchExecute));
    connect(ui->miFindNext, &QAction::triggered, this, guard(this, &TfmMain::actSearchNextExecute));
    connect(ui->miFindPrev, &QAction::triggered, this, guard(this, &TfmMain::actSearchPrevExecute));
    connect(ui->miReplace, &QAction::triggered, this, guard(this, &TfmMain::actSearchReplaceExecute));
    connect(ui->miGoto, &QAction::triggered, this, guard(this, &TfmMain::miGotoClick));
    connect(ui->miSelectAll, &QAction::triggered, this, guard(this, &TfmMain::miSelectAllClick));
}

void TfmMain::setupBuildMenu()
{
    connect(ui->miBuild, &QMenu::aboutToShow, this, guard(this, &TfmMain::miBuildClick));
    connect(ui->miCompile, &QAction::triggered, this, guard(this, &TfmMain::miCompileClick));
    connect(ui->miCompileRun, &QAction::triggered, this, guard(this, &TfmMain::miCompileRunClick));
    connect(ui->miRunOptions, &QAction::triggered, this, guard(this, &TfmMain::miRunOptionsClick));
}

void TfmMain::setupOptionsMenu()
{
    connect(ui->miFont, &QAction::triggered, this, guard(this, &TfmMain::miFontClick));
    connect(ui->miShowFunctionList, &QAction::triggered, this, guard(this, &TfmMain::miShowFunctionListClick));
    connect(ui->miAssoc, &QAction::triggered, this, guard(this, &TfmMain::miAssocClick));
}

void TfmMain::setupHelpMenu()
{
    connect(ui->miHelpTopics, &QAction::triggered, this, guard(this, &TfmMain::miHelpTopicsClick));
    connect(ui->miAbout, &QAction::triggered, this, guard(this, &TfmMain::miAboutClick));
}

int TfmMain::clientWidth() const
{
    return width();
}

int TfmMain::clientHeight() const
{
    // Client height leaves out the menu bar: a height of 460 with a menu bar hint of 28 gives 432.
    return height() - menuBar()->sizeHint().height();
}

void TfmMain::setClientSize(int width, int height)
{
    // No larger than the desktop: a stored size far beyond it would ask for a
    // window the display server cannot back with memory.
    QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // With no screen, the upper bound stays QWIDGETSIZE_MAX; expandedTo keeps each maximum at
    // least the minimum, as qBound needs.
    if (const QScreen *desktop = screen())
        most = desktop->virtualSize().expandedTo(minimumSize());
    // The menu bar's height is added back: 432 plus a 21-pixel bar asks for 453, held between
    // minimumHeight and the virtual desktop's height.
    resize(qBound(minimumWidth(), width, most.width()),
           qBound(minimumHeight(), height + menuBar()->sizeHint().height(), most.height()));
}

void TfmMain::FormCreate()
{
    QFont font = ui->moCode->editorFont();
    // Style flags are cleared so that only the family and the size come from the settings.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);

    // settings::read receives the window's current position, client size and list width.
    const settings::Startup stored =
        settings::read({x(), y(), clientWidth(), clientHeight(), ui->lbFunctions->width()});
    RunCopyDir = stored.run.copyDir;
    RunExeFile = stored.run.exeFile;
    RunParams = stored.run.params;
    font.setFamily(stored.fontName);
    // A stored size of zero or less keeps the editor's current point size.
    if (stored.fontSize > 0)
        font.setPointSize(stored.fontSize);
    ui->moCode->setEditorFont(font);
    // The function list takes the editor font's family and size.
    QFont listFont = ui->lbFunctions->font();
    listFont.setFamily(font.family());
    listFont.setPointSize(font.pointSize());
    ui->lbFunctions->setFont(listFont);
    ui->miAssoc->setChecked(stored.fileAssoc);
    ui->miShowFunctionList->setChecked(stored.showFunctionList);
    // The splitter and the list both follow the checked state of the menu item.
    ui->spLitter->setVisible(ui->miShowFunctionList->isChecked());
    ui->lbFunctions->setVisible(ui->miShowFunctionList->isChecked());
    move(stored.window.x, stored.window.y);
    setClientSize(stored.window.clientWidth, stored.window.clientHeight);
    // A negative stored splitter width becomes 0.
    ui->lbFunctions->setFixedWidth(qMax(0, stored.window.splitter));
    // Maximised after the move and resize, so the normal geometry is the stored one.
    if (stored.windowMax)
        setWindowState(windowState() | Qt::WindowMaximized);

    // Only settings::Unwritable is caught here; any other exception leaves FormCreate and reaches
    // the guarded call in the constructor.
    try {
        MakeAssoc(ui->miAssoc->isChecked());
    } catch (const settings::Unwritable &) {
        // Settings that no place can hold are said once; the editor still starts.
        platform::showFailure(std::current_exception());
    }
    SetStatus(QStringLiteral("Quillo is ready."));
    // Scans the include folder beside the executable and fills the function list.
    m_completion->scan(platform::exeDir() + QStringLiteral("include/"), ui->lbFunctions);

    const QStringList args = platform::commandLineArguments();
    // Only the first command-line argument is looked at.
    const QString path = args.isEmpty() ? QString() : args.constFirst();
    // Anything there but a folder is a load, so a FIFO or device gets the load's message.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.exists() && !file.isDir()) {
        // A file that cannot be read leaves the editor with no file open.
        ui->moCode->loadFromFile(path);
        SetCurrentFile(path);
        SetFileOpenState(true);
    }
}

void TfmMain::FormCloseQuery(bool &CanClose)
{
    // Stays false when AskSaveChanges abandons the close or throws.
    CanClose = false;
    if (!AskSaveChanges())
        return;
    CanClose = true;
}

void TfmMain::FormClose()
{
    // A window minimised from the maximised state keeps both flags; minimised is not maximised.
    settings::writeWindow(isMaximized() && !isMinimized(), [this] {
        QRect bounds = geometry();
        QPoint topLeft = pos();
        // A maximised, minimised or full-screen window is restored first, so the restored size is
        // what gets stored.
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
            setWindowState(Qt::WindowNoState);
            QCoreApplication::processEvents();
            // The window manager may not have restored the window yet.
            bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
            // pos() is the frame's corner and geometry() the client's: with geometry at (110,130)
            // and pos at (100,100), a restored client at (200,230) stores (190,200).
            topLeft = bounds.topLeft() - (geometry().topLeft() - pos());
        } else {
            QCoreApplication::processEvents();
            bounds = geometry();
            topLeft = pos();
        }
        // The height stored leaves out the menu bar, matching clientHeight.
        return settings::WindowBounds{topLeft.x(), topLeft.y(), bounds.width(),
                                      bounds.height() - menuBar()->sizeHint().height(), ui->lbFunctions->width()};
    });
}

void TfmMain::FormDestroy()
{
    // The scan's lists go with the include completion, a child of the window.
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = false;
    // If FormCloseQuery throws, canClose stays false and the close is ignored.
    platform::guarded([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // A settings file that cannot be written is reported once; the program still ends.
    platform::guarded([this] { FormClose(); });
    event->accept();
}

void TfmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    platform::guarded([this] { FormResize(); });
}

void TfmMain::FormResize()
{
    // Panel 0 gets the client width minus 120, never below 0: 744 gives 624.
    m_panels[0]->setFixedWidth(qMax(0, clientWidth() - 120));
}

void TfmMain::moCodeStatusChange()
{
    // Ln shows caretY and Col shows caretX.
    m_panels[1]->setText(QStringLiteral("Ln: %1   Col: %2").arg(ui->moCode->caretY()).arg(ui->moCode->caretX()));
}

void SetStatus(const QString &message)
{
    // A message sent before any window exists is dropped.
    if (fmMain)
        fmMain->statusPanel(0)->setText(message);
}

void ShowError(const QString &message)
{
    // The status panel gets the message with an "Error: " prefix before the modal box opens.
    SetStatus(QStringLiteral("Error: ") + message);
    platform::MessageRequest box;
    box.caption = QStringLiteral("Error");
    box.text = message;
    box.icon = platform::MessageIcon::Error;
    box.buttons = platform::mbOK;
    platform::messageBox(platform::boxOwner(fmMain), box);
}
