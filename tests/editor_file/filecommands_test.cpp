// New, Open, Save, Save As, Close and Exit: states, titles, status messages and questions.
#include "support/editorfixture.h"
#include "support/modalwatch.h"
#include "ui_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>

namespace {

// The tests drive the main window through its menu handlers and answer each file and message
// dialog from the queues in dialogs. They then read back the title, the status panel, the editor's
// bytes and the file on disk.
class FileCommandsTest : public EditorFixture {
protected:
    Ui::TfmMain *ui() const { return window->form(); }
    // Panel 0 carries the status messages; panel 1, checked in expectState, carries the caret
    // position.
    QString status() const { return window->statusPanel(0)->text(); }

    static QByteArray contents(const QString &path)
    {
        return readBytes(path);
    }

    void type(const QString &text)
    {
        // Real key clicks, so the editor marks the text modified just as user typing would.
        QTest::keyClicks(ui()->moCode, text);
    }

    // A fresh program run for each case of a table.
    TfmMain &restart()
    {
        // The old window goes first, and answers still queued from an earlier case are dropped so
        // the new run cannot use them. Recorded messages and file requests are left for the caller
        // to clear.
        window.reset();
        dialogs.fileAnswers.clear();
        dialogs.messageAnswers.clear();
        return start();
    }

    void open(const QString &path)
    {
        // The path is queued before the trigger because the handler gets it from the file dialog.
        dialogs.fileAnswers.push_back(path);
        ui()->miOpen->trigger();   // under the default handler, as the menu runs it
    }

    // Title, editor, list, buttons and the caret panel as the state demands.
    void expectState(const char *state, const QString &title, bool open)
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(ui()->moCode->isEnabled(), open);
        EXPECT_EQ(ui()->moCode->showLineNumbers(), open);
        EXPECT_EQ(ui()->lbFunctions->isEnabled(), open);
        for (QAction *a : {ui()->tbFind, ui()->tbFindNext, ui()->tbFindPrev, ui()->tbReplace, ui()->tbCompile,
                           ui()->tbCompileRun})
            EXPECT_EQ(a->isEnabled(), open) << a->objectName().toStdString();
        // Whatever the state, the text must be unmodified with Save turned off.
        EXPECT_FALSE(Modified);
        EXPECT_FALSE(ui()->tbSave->isEnabled());
        // A closed state also has an empty document and an empty caret panel.
        if (!open) {
            EXPECT_TRUE(ui()->moCode->documentBytes().isEmpty());
            EXPECT_TRUE(window->statusPanel(1)->text().isEmpty());
        }
    }
};

TEST_F(FileCommandsTest, StatesTitlesAndStatusMessages)
{
    TfmMain &w = start();
    w.show();
    // An item placed in the function list before any file; the end of the test uses it to show
    // that Close leaves the list's items in place.
    ui()->lbFunctions->addItem(QStringLiteral("kept"));
    // The path holds a blank, an apostrophe and double quotes, and the title and status messages
    // show the name unquoted and unescaped.
    const QString script = writeFile(QStringLiteral("dir with blank/it's \"mine\".pwn"), "main()\r\n{\r\n}\r\n");
    // With nothing open, the title is only the program name.
    expectState("start", QStringLiteral("Quillo"), false);

    w.miNewClick();
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
    EXPECT_EQ(status(), QStringLiteral("New file created."));
    expectState("new text", QStringLiteral("Untitled - Quillo"), true);

    w.miCloseClick();
    EXPECT_EQ(status(), QStringLiteral("Quillo is ready."));
    EXPECT_TRUE(CurrentFile.isEmpty());
    expectState("closed new text", QStringLiteral("Quillo"), false);

    open(script);
    // With no current file, Open asks with no folder, name or default extension, using a filter
    // made of "name|pattern" pairs.
    EXPECT_EQ(dialogs.files.back().kind, platform::FileDialogRequest::Open);
    EXPECT_TRUE(dialogs.files.back().folder.isEmpty());
    EXPECT_EQ(dialogs.files.back().filter, QStringLiteral("PAWN Scripts (*.pwn)|*.pwn|All Files (*.*)|*.*"));
    EXPECT_TRUE(dialogs.files.back().fileName.isEmpty());
    EXPECT_TRUE(dialogs.files.back().defaultExt.isEmpty());
    EXPECT_EQ(CurrentFile, script);
    EXPECT_EQ(status(), QStringLiteral("File 'it's \"mine\".pwn' opened."));
    // The editor holds LF breaks and no final break. The Save below writes them back as CR LF with
    // a final break.
    EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("main()\n{\n}"));
    expectState("file open", QStringLiteral("it's \"mine\".pwn - Quillo"), true);

    type(QStringLiteral("x"));
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(ui()->tbSave->isEnabled());
    w.miSaveClick();
    EXPECT_EQ(status(), QStringLiteral("File 'it's \"mine\".pwn' saved."));
    EXPECT_EQ(contents(script), QByteArray("xmain()\r\n{\r\n}\r\n"));
    EXPECT_FALSE(Modified);
    EXPECT_FALSE(ui()->tbSave->isEnabled());

    // Save writes also when nothing changed.
    QFile::remove(script);
    SetStatus(QString());
    w.miSaveClick();
    EXPECT_EQ(contents(script), QByteArray("xmain()\r\n{\r\n}\r\n"));
    EXPECT_EQ(status(), QStringLiteral("File 'it's \"mine\".pwn' saved."));

    const QString copy = root() + QStringLiteral("/-copy.pwn");
    dialogs.fileAnswers.push_back(copy);
    // Save As offers the current name in the current file's folder, with "pwn" as the default
    // extension.
    w.miSaveAsClick();
    EXPECT_EQ(dialogs.files.back().kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(dialogs.files.back().fileName, QStringLiteral("it's \"mine\".pwn"));
    EXPECT_EQ(dialogs.files.back().folder, root() + QStringLiteral("/dir with blank"));
    EXPECT_EQ(dialogs.files.back().defaultExt, QStringLiteral("pwn"));
    EXPECT_EQ(dialogs.files.back().filter, QStringLiteral("PAWN Scripts (*.pwn)|*.pwn|All Files (*.*)|*.*"));
    EXPECT_EQ(status(), QStringLiteral("File saved as '-copy.pwn'."));
    EXPECT_EQ(CurrentFile, copy);
    EXPECT_EQ(contents(copy), QByteArray("xmain()\r\n{\r\n}\r\n"));
    expectState("saved as", QStringLiteral("-copy.pwn - Quillo"), true);
    EXPECT_TRUE(dialogs.messages.empty());

    // The Open dialog offers the current name.
    dialogs.fileAnswers.push_back(std::nullopt);
    // A nullopt answer cancels Open, whose dialog offered the current file's name and folder.
    w.miOpenClick();
    EXPECT_EQ(dialogs.files.back().fileName, QStringLiteral("-copy.pwn"));
    EXPECT_EQ(dialogs.files.back().folder, root());

    // The caret moves, and the waits let the editor's delayed caret reports arrive before and
    // after Close.
    ui()->moCode->setCaretXY(2, 2);
    QTest::qWait(20);
    w.miCloseClick();
    QTest::qWait(20);   // nothing the editor reports after Close may fill the caret panel again
    EXPECT_EQ(status(), QStringLiteral("File '-copy.pwn' closed."));
    expectState("closed file", QStringLiteral("Quillo"), false);
    // The "kept" item is still the only one, because Close does not clear the function list.
    EXPECT_EQ(ui()->lbFunctions->count(), 1);
}

TEST_F(FileCommandsTest, FileDialogsShowEachFileTypeAsNamed)
{
    TfmMain &w = start();
    dialogs.file = nullptr;   // the real dialogs, read and cancelled as they show
    QStringList shown;
    // Each modal dialog is read for its file-type combo and then rejected, which cancels the
    // command.
    const ModalWatch closer([&](QWidget &modal) {
        if (auto *types = modal.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        static_cast<QDialog &>(modal).reject();
        return true;
    });
    // The "|"-separated filter shows as two named entries, for Open and for Save As alike.
    const QStringList expected = {QStringLiteral("PAWN Scripts (*.pwn)"), QStringLiteral("All Files (*.*)")};
    w.miOpenClick();
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    shown.clear();
    w.miNewClick();
    w.miSaveAsClick();
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    // The cancelled Save As leaves the new text untitled.
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
}

TEST_F(FileCommandsTest, NewPutsTheFocusInTheEditor)
{
    TfmMain &w = start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // There are two rounds: New from no file, and New over a new text. SetModified(false) after
    // typing keeps the second New from asking to save.
    for (const char *from : {"no file", "a new text"}) {
        SCOPED_TRACE(from);
        ui()->tbNew->trigger();
        EXPECT_EQ(QApplication::focusWidget(), ui()->moCode);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("ab"));
        window->SetModified(false);
    }
}

// Without a file, Save and Save As show no dialog and leave the ready status.
TEST_F(FileCommandsTest, NothingToSaveWithNoFileOpen)
{
    TfmMain &w = start();
    w.miSaveClick();
    w.miSaveAsClick();
    EXPECT_TRUE(dialogs.files.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(status(), QStringLiteral("Quillo is ready."));
}

TEST_F(FileCommandsTest, NewTextAndTemplate)
{
    TfmMain &w = start();
    // Without a template: an empty text that the next save writes with the last style loaded.
    open(writeFile(QStringLiteral("lf.pwn"), "a\nb\n"));
    w.miNewClick();
    EXPECT_TRUE(ui()->moCode->documentBytes().isEmpty());
    type(QStringLiteral("n"));
    const QString saved = root() + QStringLiteral("/n.pwn");
    dialogs.fileAnswers.push_back(saved);
    w.miSaveClick();
    EXPECT_EQ(contents(saved), QByteArray("n\n"));

    // With one: its text and line breaks, still untitled and unmodified.
    writeFile(QStringLiteral("program/new.pwn"), "#include <corvane>\r\rmain()\r");
    w.miNewClick();
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
    EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("#include <corvane>\n\nmain()"));
    expectState("template", QStringLiteral("Untitled - Quillo"), true);
    const QString second = root() + QStringLiteral("/t.pwn");
    dialogs.fileAnswers.push_back(second);
    w.miSaveClick();
    EXPECT_EQ(dialogs.files.back().fileName, QStringLiteral("Untitled"));
    EXPECT_TRUE(dialogs.files.back().folder.isEmpty());   // a new text has no folder: the working one
    EXPECT_EQ(contents(second), QByteArray("#include <corvane>\r\rmain()\r"));
    // The template itself is left as it was.
    EXPECT_EQ(contents(exeDir + QStringLiteral("new.pwn")), QByteArray("#include <corvane>\r\rmain()\r"));
}

TEST_F(FileCommandsTest, TemplateThatCannotBeReadStopsNewAfterClearing)
{
    TfmMain &w = start();
    // Even root cannot read this one.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), exeDir + QStringLiteral("new.pwn")));
    SetStatus(QStringLiteral("before"));
    ui()->miNew->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Cannot open file \"") + exeDir + QStringLiteral("new.pwn\"")))
        << dialogs.messages[0].text.toStdString();
    // New first clears to an untitled, disabled editor and then stops with one message about the
    // template, leaving the status untouched.
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled - Quillo"));
    EXPECT_FALSE(ui()->moCode->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("before"));

    // A folder of that name is no template.
    QFile::remove(exeDir + QStringLiteral("new.pwn"));
    // A folder named like the template is skipped without a message: the count stays at one and
    // New completes.
    QDir().mkpath(exeDir + QStringLiteral("new.pwn"));
    ui()->miNew->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(status(), QStringLiteral("New file created."));
}

// The save question before New, Open, Close and Exit, with each answer.
TEST_F(FileCommandsTest, SaveQuestionPaths)
{
    const QString other = writeFile(QStringLiteral("other.pwn"), "other\r\n");
    struct Case {
        const char *name;
        bool untitled;
        std::vector<int> answers;
        std::vector<std::optional<QString>> files;   // for a Save As, then for Open
        bool goesOn;
        QByteArray onDisk;                           // the first file afterwards
    };
    // "box closed" queues no answer and stops like Cancel. In the last case, Yes leads to Save As
    // for the untitled text, and cancelling that still lets the command go on without saving.
    const Case cases[] = {
        {"yes writes", false, {platform::mrYes}, {}, true, "xold\r\n"},
        {"no", false, {platform::mrNo}, {}, true, "old\r\n"},
        {"cancel", false, {platform::mrCancel}, {}, false, "old\r\n"},
        {"box closed", false, {}, {}, false, "old\r\n"},
        {"yes, save as cancelled", true, {platform::mrYes}, {std::nullopt}, true, "old\r\n"},
    };
    // The commands as member-function pointers, each called on the current window.
    const std::pair<const char *, void (TfmMain::*)()> commands[] = {
        {"New", &TfmMain::miNewClick}, {"Open", &TfmMain::miOpenClick}, {"Close", &TfmMain::miCloseClick}};
    for (const Case &c : cases) {
        for (const auto &[command, handler] : commands) {
            SCOPED_TRACE(std::string(c.name) + " / " + command);
            // The first file is written again each round, since a Yes writes "xold" into it.
            const QString first = writeFile(QStringLiteral("first.pwn"), "old\r\n");
            restart();
            if (c.untitled)
                window->miNewClick();
            else
                open(first);
            type(QStringLiteral("x"));
            SetStatus(QStringLiteral("before"));
            dialogs.messages.clear();
            dialogs.files.clear();
            dialogs.messageAnswers.assign(c.answers.begin(), c.answers.end());
            dialogs.fileAnswers.assign(c.files.begin(), c.files.end());
            // Open needs one more file answer, after any answer for Save As, to pick the file it
            // opens.
            if (handler == &TfmMain::miOpenClick)
                dialogs.fileAnswers.push_back(other);
            (window.get()->*handler)();

            // Exactly one question is asked, offering Yes, No and Cancel with Yes as the default,
            // whatever the command.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            const platform::MessageRequest &q = dialogs.messages.front();
            EXPECT_EQ(q.text, QStringLiteral("File modified. Save changes?"));
            EXPECT_EQ(q.icon, platform::MessageIcon::Question);
            EXPECT_EQ(q.buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
            EXPECT_EQ(q.defaultButton, platform::mbYes);
            EXPECT_EQ(contents(first), c.onDisk);
            // A stopped command keeps the edits, the file and the status, and shows no file
            // dialog, not even Open's.
            if (!c.goesOn) {
                EXPECT_TRUE(Modified);
                EXPECT_TRUE(ui()->tbSave->isEnabled());
                EXPECT_EQ(CurrentFile, first);
                EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("xold"));
                EXPECT_EQ(status(), QStringLiteral("before"));
                EXPECT_TRUE(dialogs.files.empty());
                continue;
            }
            // When the command goes on, the text is unmodified and the current file follows the
            // command: Untitled after New, the other file after Open, none after Close.
            EXPECT_FALSE(Modified);
            if (handler == &TfmMain::miNewClick)
                EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
            else if (handler == &TfmMain::miOpenClick)
                EXPECT_EQ(CurrentFile, other);
            else
                EXPECT_TRUE(CurrentFile.isEmpty());
        }
    }
}

TEST_F(FileCommandsTest, CloseAfterSavingAnUntitledTextNamesTheNewFile)
{
    TfmMain &w = start();
    w.miNewClick();
    type(QStringLiteral("t"));
    const QString path = root() + QStringLiteral("/named.pwn");
    dialogs.messageAnswers = {platform::mrYes};
    dialogs.fileAnswers = {path};
    w.miCloseClick();
    // Saving the untitled text before Close writes it with CR LF, and the Close status names the
    // file just saved.
    EXPECT_EQ(contents(path), QByteArray("t\r\n"));
    EXPECT_EQ(status(), QStringLiteral("File 'named.pwn' closed."));
}

TEST_F(FileCommandsTest, ExitAsksAgainInTheCloseQuery)
{
    // Exit asks once itself and again in the window's close query. Two Nos close the window, while
    // a Cancel at either question keeps it open; after a first Cancel the second question never
    // comes.
    struct Case { std::vector<int> answers; bool closes; };
    const Case cases[] = {
        {{platform::mrNo, platform::mrNo}, true},
        {{platform::mrNo, platform::mrCancel}, false},
        {{platform::mrCancel}, false},
    };
    for (const Case &c : cases) {
        dialogs.messages.clear();
        restart().show();
        window->miNewClick();
        type(QStringLiteral("x"));
        dialogs.messageAnswers.assign(c.answers.begin(), c.answers.end());
        window->miExitClick();
        // One question is asked per queued answer, so the count shows whether the close query was
        // reached.
        EXPECT_EQ(dialogs.messages.size(), c.answers.size());
        EXPECT_EQ(window->isVisible(), !c.closes);
    }
}

TEST_F(FileCommandsTest, SaveAsOverwriteQuestion)
{
    TfmMain &w = start();
    const QString target = writeFile(QStringLiteral("taken.pwn"), "taken\r\n");
    struct Case { const char *name; std::optional<int> answer; bool writes; };
    // With no answer queued, as with No or a Cancel result, nothing is written and the text stays
    // Untitled and modified.
    const Case cases[] = {
        {"no", platform::mrNo, false},
        {"closed without an answer", std::nullopt, false},
        {"cancel-like result", platform::mrCancel, false},
        {"yes", platform::mrYes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.miNewClick();
        type(QStringLiteral("mine"));
        SetStatus(QStringLiteral("before"));
        dialogs.messages.clear();
        dialogs.fileAnswers = {target};
        dialogs.messageAnswers.clear();
        if (c.answer)
            dialogs.messageAnswers.push_back(*c.answer);
        w.miSaveAsClick();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("File exists. Overwrite?"));
        EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYes | platform::mbNo);
        EXPECT_EQ(dialogs.messages[0].defaultButton, platform::mbYes);
        // Escape answers No.
        EXPECT_EQ(dialogs.messages[0].escapeResult, platform::mrNo);
        EXPECT_EQ(contents(target), c.writes ? QByteArray("mine\r\n") : QByteArray("taken\r\n"));
        EXPECT_EQ(CurrentFile, c.writes ? target : QStringLiteral("Untitled"));
        EXPECT_EQ(Modified, !c.writes);
        EXPECT_EQ(status(), c.writes ? QStringLiteral("File saved as 'taken.pwn'.") : QStringLiteral("before"));
        // The unsaved new text is closed with No, so the next round's New asks nothing.
        if (!c.writes) {
            dialogs.messageAnswers = {platform::mrNo};
            w.miCloseClick();
        }
    }
    // Its own path asks too.
    dialogs.messages.clear();
    dialogs.fileAnswers = {target};
    dialogs.messageAnswers = {platform::mrNo};
    w.miSaveAsClick();
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(FileCommandsTest, SaveOfANewTextWithItsDialogCancelled)
{
    TfmMain &w = start();
    w.miNewClick();
    type(QStringLiteral("x"));
    SetStatus(QStringLiteral("before"));
    // With no file answer queued, the Save dialog is cancelled: there is one request and the text
    // stays untitled and modified.
    w.miSaveClick();
    EXPECT_EQ(dialogs.files.size(), 1u);
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(ui()->tbSave->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("before"));
}

// A file that cannot be read leaves the previous file, title and text in place.
TEST_F(FileCommandsTest, OpenThatCannotReadKeepsThePreviousFile)
{
    TfmMain &w = start();
    const QString first = writeFile(QStringLiteral("first.pwn"), "first\r\n");
    open(first);
    type(QStringLiteral("x"));
    dialogs.messageAnswers = {platform::mrNo};
    const QString folder = root() + QStringLiteral("/folder.pwn");
    QDir().mkpath(folder);
    const QString gone = root() + QStringLiteral("/gone.pwn");
    const QString fifo = root() + QStringLiteral("/fifo.pwn");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unreadable = root() + QStringLiteral("/mem.pwn");   // opens, then every read fails
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
    // Each open first asks about the edits, answered No, and then reports the path and the reason
    // as a second message.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {gone, QStringLiteral("No such file")},
        {folder, QStringLiteral("directory")},
        {fifo, QStringLiteral("not a regular file")},
        {unreadable, QStringLiteral("Input/output error")},
    };
    for (const auto &[bad, reason] : cases) {
        SCOPED_TRACE(bad.toStdString());
        dialogs.messages.clear();
        dialogs.messageAnswers = {platform::mrNo};
        SetStatus(QStringLiteral("before"));
        open(bad);
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_TRUE(dialogs.messages[1].text.contains(bad)) << dialogs.messages[1].text.toStdString();
        EXPECT_TRUE(dialogs.messages[1].text.contains(reason)) << dialogs.messages[1].text.toStdString();
        EXPECT_EQ(CurrentFile, first);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("first.pwn - Quillo"));
        EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("xfirst"));
        EXPECT_EQ(status(), QStringLiteral("before"));
    }
    // The first file is still current, so Save writes its edited text, and no "gone.pwn" was
    // created.
    w.miSaveClick();
    EXPECT_EQ(contents(first), QByteArray("xfirst\r\n"));
    EXPECT_FALSE(QFile::exists(gone));
}

// A file that keeps changing while it is read is refused after its text replaced
// the old one: the old file no longer counts as open, so no Save can empty it.
TEST_F(FileCommandsTest, OpenOfAFileThatKeepsChangingClosesThePreviousFile)
{
    TfmMain &w = start();
    const QString first = writeFile(QStringLiteral("first.pwn"), "first\r\n");
    open(first);
    // The bytes this process has read so far: never the same at two reads.
    const QString changing = root() + QStringLiteral("/changing.pwn");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/io"), changing));
    dialogs.messages.clear();
    open(changing);
    // The changing contents are refused with one message. The previous file is closed, and the
    // Save afterwards writes nothing over it.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("changed while it was read")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(CurrentFile.isEmpty());
    expectState("closed by the failed load", QStringLiteral("Quillo"), false);
    w.miSaveClick();
    EXPECT_EQ(contents(first), QByteArray("first\r\n"));
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing)
{
    TfmMain &w = start();
    open(writeFile(QStringLiteral("a.pwn"), "a\r\n"));
    type(QStringLiteral("x"));
    SetStatus(QStringLiteral("before"));
    dialogs.messageAnswers = {platform::mrNo};
    dialogs.fileAnswers = {std::nullopt};
    // Answering No to the save question does not drop the edits by itself; with the Open dialog
    // cancelled, the text, title and status all stay.
    w.miOpenClick();
    EXPECT_TRUE(Modified);
    EXPECT_EQ(ui()->moCode->documentBytes(), QByteArray("xa"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("a.pwn - Quillo"));
    EXPECT_EQ(status(), QStringLiteral("before"));
}

// A file named Untitled given on the command line loads under that name, yet Save treats it like a
// new text and asks for a name through the Save dialog.
TEST_F(FileCommandsTest, UntitledFromTheCommandLineCountsAsNeverSaved)
{
    writeFile(QStringLiteral("Untitled"), "u\r\n");
    // The current folder is set so that the relative command-line name finds the file.
    QDir::setCurrent(root());
    platform::setCommandLineOverride({QStringLiteral("Untitled")});
    TfmMain &w = start();
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
    w.miSaveClick();
    EXPECT_EQ(dialogs.files.size(), 1u);
    EXPECT_EQ(dialogs.files[0].kind, platform::FileDialogRequest::Save);
}

} // namespace
