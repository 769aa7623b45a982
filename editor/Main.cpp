#include "Main.h"
#include "ui_Main.h"

#include "platform/core/exedir.h"
#include "platform/core/inifile.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

using platform::guard;

QString CurrentFile;
bool Modified = false;
bool RunAfterCompile = false;
QString RunCopyDir;
QString RunExeFile;
QString RunParams;
nativescan::TextList *NativeNames = nullptr;
nativescan::TextList *ParamHints = nullptr;
nativescan::TextList *ListStatusTexts = nullptr;
TfmMain *fmMain = nullptr;

int indexOfText(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SetStatus(const QString &message)
{
    if (fmMain)
        fmMain->statusPanel(0)->setText(message);
}

void ShowError(const QString &message)
{
    SetStatus(QStringLiteral("Error: ") + message);
    platform::MessageRequest box;
    box.caption = QStringLiteral("Error");
    box.text = message;
    box.icon = platform::MessageIcon::Error;
    box.buttons = platform::mbOK;
    // Over the output window while it is up, not under it.
    QWidget *modal = QApplication::activeModalWidget();
    platform::messageBox(modal ? modal : fmMain, box);
}

TfmMain::TfmMain(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TfmMain)
{
    Q_INIT_RESOURCE(quillo);
    ui->setupUi(this);
    for (QAction *separator : {ui->N1, ui->N2, ui->N3, ui->N4, ui->N5, ui->N6, ui->N7, ui->N8, ui->N9,
                               ui->tbSpace1, ui->ToolButton5, ui->tbSpace2})
        separator->setSeparator(true);
    // The toolbar made its buttons before the separators were marked as such.
    const QList<QAction *> buttons = ui->tbMain->actions();
    ui->tbMain->clear();
    ui->tbMain->addActions(buttons);
    setupStatusBar();
    setupToolbar();
    setupEditor();
    setupCompletion();
    setupFileMenu();
    setupEditMenu();
    setupBuildMenu();
    setupOptionsMenu();
    setupHelpMenu();
    move(192, 108);
    setClientSize(744, 432);
    qApp->installEventFilter(this);

    if (!fmMain)
        fmMain = this;
    platform::guarded([this] { FormCreate(); });
    m_created = true;
}

TfmMain::~TfmMain()
{
    qApp->removeEventFilter(this);
    platform::guarded([this] { FormDestroy(); });
    if (fmMain == this)
        fmMain = nullptr;
    delete ui;
}

QLabel *TfmMain::statusPanel(int index) const
{
    return m_panels[index];
}

void TfmMain::setupStatusBar()
{
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(ui->sbMain);
        m_panels[i]->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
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
    ui->spLitter->setControl(ui->lbFunctions);
    ui->lbFunctions->setFixedWidth(185);
    connect(ui->moCode, &platform::TSynEdit::changed, this, guard(this, &TfmMain::moCodeChange));
    connect(ui->moCode, &platform::TSynEdit::statusChanged, this, guard(this, &TfmMain::moCodeStatusChange));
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
    connect(ui->moCode, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        platform::guarded([this] { pmMainPopup(); });
        pmMain->exec(ui->moCode->mapToGlobal(pos));
    });

    // Menu shortcuts act while the focus is in the editor.
    QList<QKeySequence> keys;
    for (QAction *a : findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            keys << a->shortcut();
    ui->moCode->setReservedShortcuts(keys);
}

void TfmMain::setupFileMenu()
{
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

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The File, Edit and Build menus set their items before one of their shortcuts acts.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        const std::pair<QMenu *, void (TfmMain::*)()> menus[] = {
            {ui->miFile, &TfmMain::miFileClick}, {ui->miEdit, &TfmMain::miEditClick},
            {ui->miBuild, &TfmMain::miBuildClick}};
        for (const auto &[menu, handler] : menus)
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && a->shortcut() == key)
                    platform::guarded([this, h = handler] { (this->*h)(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::setWindowCaption(const QString &caption)
{
    setWindowTitle(caption);
}

int TfmMain::clientWidth() const
{
    return width();
}

int TfmMain::clientHeight() const
{
    return height() - menuBar()->sizeHint().height();
}

void TfmMain::setClientSize(int width, int height)
{
    // No larger than the desktop: a stored size far beyond it would ask for a
    // window the system cannot back with memory.
    QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen *desktop = screen())
        most = desktop->virtualSize().expandedTo(minimumSize());
    resize(qBound(minimumWidth(), width, most.width()),
           qBound(minimumHeight(), height + menuBar()->sizeHint().height(), most.height()));
}

void TfmMain::FormCreate()
{
    NativeNames = new nativescan::TextList;
    ParamHints = new nativescan::TextList;

    QFont font = ui->moCode->editorFont();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);

    platform::TIniFile ini(platform::exeDir() + QStringLiteral("settings.ini"));
    RunCopyDir = ini.readString(QStringLiteral("RunOpts"), QStringLiteral("CopyDir"), QString());
    RunExeFile = ini.readString(QStringLiteral("RunOpts"), QStringLiteral("ExeFile"), QString());
    RunParams = ini.readString(QStringLiteral("RunOpts"), QStringLiteral("Params"), QString());
    font.setFamily(ini.readString(QStringLiteral("Display"), QStringLiteral("Font_Name"), QStringLiteral("Courier New")));
    const int size = ini.readInteger(QStringLiteral("Display"), QStringLiteral("Font_Size"), 10);
    if (size > 0)
        font.setPointSize(size);
    ui->moCode->setEditorFont(font);
    QFont listFont = ui->lbFunctions->font();
    listFont.setFamily(font.family());
    listFont.setPointSize(font.pointSize());
    ui->lbFunctions->setFont(listFont);
    ui->miAssoc->setChecked(ini.readBool(QStringLiteral("General"), QStringLiteral("FileAssoc"), true));
    ui->miShowFunctionList->setChecked(ini.readBool(QStringLiteral("Display"), QStringLiteral("ShowFuncList"), true));
    ui->spLitter->setVisible(ui->miShowFunctionList->isChecked());
    ui->lbFunctions->setVisible(ui->miShowFunctionList->isChecked());
    move(ini.readInteger(QStringLiteral("Display"), QStringLiteral("WindowX"), x()),
         ini.readInteger(QStringLiteral("Display"), QStringLiteral("WindowY"), y()));
    const int w = ini.readInteger(QStringLiteral("Display"), QStringLiteral("WindowW"), clientWidth());
    setClientSize(w, clientHeight());
    const int h = ini.readInteger(QStringLiteral("Display"), QStringLiteral("WindowH"), clientHeight());
    setClientSize(clientWidth(), h);
    const int splitter = ini.readInteger(QStringLiteral("Display"), QStringLiteral("Splitter"), ui->lbFunctions->width());
    ui->lbFunctions->setFixedWidth(qMax(0, splitter));
    if (ini.readBool(QStringLiteral("Display"), QStringLiteral("WindowMax"), false))
        setWindowState(windowState() | Qt::WindowMaximized);

    MakeAssoc(ui->miAssoc->isChecked());
    SetStatus(QStringLiteral("Quillo is ready."));
    ListStatusTexts = new nativescan::TextList;
    scanIncludes();

    const QStringList args = platform::commandLineArguments();
    const QString path = args.isEmpty() ? QString() : args.constFirst();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // A file that cannot be read leaves the editor with no file open.
        ui->moCode->loadFromFile(path);
        CurrentFile = path;
        setWindowCaption(platform::namePart(path) + QStringLiteral(" - Quillo"));
        SetFileOpenState(true);
    }
}

void TfmMain::FormCloseQuery(bool &CanClose)
{
    CanClose = false;
    if (Modified) {
        platform::MessageRequest box;
        box.caption = platform::applicationTitle();
        box.text = QStringLiteral("File modified. Save changes?");
        box.icon = platform::MessageIcon::Question;
        box.buttons = platform::mbYes | platform::mbNo | platform::mbCancel;
        box.defaultButton = platform::mbYes;
        const int answer = platform::messageBox(this, box);
        if (answer != platform::mrYes && answer != platform::mrNo)
            return;
        if (answer == platform::mrYes)
            miSaveClick();
    }
    CanClose = true;
}

void TfmMain::FormClose()
{
    platform::TIniFile ini(platform::exeDir() + QStringLiteral("settings.ini"));
    // A window minimised from the maximised state keeps both flags; minimised is not maximised.
    ini.writeBool(QStringLiteral("Display"), QStringLiteral("WindowMax"), isMaximized() && !isMinimized());
    QRect bounds = geometry();
    QPoint topLeft = pos();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        // The window manager may not have restored the window yet.
        bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
        topLeft = bounds.topLeft() - (geometry().topLeft() - pos());
    } else {
        QCoreApplication::processEvents();
        bounds = geometry();
        topLeft = pos();
    }
    ini.writeInteger(QStringLiteral("Display"), QStringLiteral("WindowX"), topLeft.x());
    ini.writeInteger(QStringLiteral("Display"), QStringLiteral("WindowY"), topLeft.y());
    ini.writeInteger(QStringLiteral("Display"), QStringLiteral("WindowW"), bounds.width());
    ini.writeInteger(QStringLiteral("Display"), QStringLiteral("WindowH"), bounds.height() - menuBar()->sizeHint().height());
    ini.writeInteger(QStringLiteral("Display"), QStringLiteral("Splitter"), ui->lbFunctions->width());
    ini.updateFile();
}

void TfmMain::FormDestroy()
{
    delete ListStatusTexts;
    ListStatusTexts = nullptr;
    delete ParamHints;
    ParamHints = nullptr;
    delete NativeNames;
    NativeNames = nullptr;
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = false;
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
    m_panels[0]->setFixedWidth(qMax(0, clientWidth() - 120));
}

void TfmMain::moCodeStatusChange()
{
    m_panels[1]->setText(QStringLiteral("Ln: %1   Col: %2").arg(ui->moCode->caretY()).arg(ui->moCode->caretX()));
}
