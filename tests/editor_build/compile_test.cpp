// Compile and the compiler output window.
#include "buildfixture.h"

#include "ui_Main.h"

#include "platform/core/codepage.h"

#include <QFont>
#include <QScopeGuard>

namespace {

using CompileTest = BuildFixture;

// Reads the whole file through readBytes. It is used below for the count file that each compiler
// run appends to.
QByteArray readAll(const QString &path)
{
    return readBytes(path);
}

TEST_F(CompileTest, RunsTheCompilerOnTheSavedScriptAndShowsItsOutput)
{
    start();
    writeRecordingCompiler();
    // The folder name mixes a leading dash, quotes, an apostrophe, a semicolon and a command
    // substitution. The check for pwned below shows that the path reached the compiler as data and
    // was not run by a shell.
    const QString folder = root() + QStringLiteral("/-my scripts/it's \"q\" $(touch pwned); x");
    const QString script = openScript(QStringLiteral("-my scripts/it's \"q\" $(touch pwned); x/race.pwn"));
    const QString before = status();

    QAction *tbCompile = window->findChild<QAction *>(QStringLiteral("tbCompile"));
    ASSERT_NE(tbCompile, nullptr);
    // The action is enabled by hand because a disabled QAction ignores trigger.
    tbCompile->setEnabled(true);
    tbCompile->trigger();

    EXPECT_EQ(dialogs.modals, std::vector<QString>{QStringLiteral("fmOutput")});
    EXPECT_EQ(outputTitle, QStringLiteral("PAWN Compiler Output"));
    // Both values are captured by the queued call in answerOutput, which runs while the compiler
    // is still working. At that point the status already names the script and the memo is still
    // empty.
    EXPECT_EQ(statusWhileCompiling, QStringLiteral("Compiling 'race.pwn'..."));
    EXPECT_EQ(memoWhileCompiling, QString());
    // The recording compiler prints its own path, then two fixed arguments, then the script's full
    // path, each in brackets. It then prints its working folder, which is the script's folder.
    EXPECT_EQ(memo, QStringLiteral("[%1pawncc]\n[-;+]\n[-(+]\n[%2]\n%3\n").arg(exeDir, script, folder));
    EXPECT_EQ(status(), QStringLiteral("File 'race.pwn' has been compiled to 'race.amx'."));
    EXPECT_NE(status(), before);
    // The compiler wrote race.amx into its working folder, so finding it here confirms where the
    // compiler ran.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/race.amx")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned")));
    EXPECT_TRUE(openAfterCompile);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(RunAfterCompile);
}

TEST_F(CompileTest, OutputWindowLayout)
{
    start();
    TfmOutput out(window.get());
    EXPECT_EQ(out.objectName(), QStringLiteral("fmOutput"));
    EXPECT_EQ(out.windowType(), Qt::Tool);
    EXPECT_TRUE(out.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(out.size(), QSize(616, 355));
    EXPECT_EQ(out.parentWidget(), window.get());
    platform::LineMemo *memo = memoOf(out);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    window->setGeometry(50, 50, 700, 500);
    window->show();
    out.show();
    // Over a 700x500 main window, the output window's centre lies within two pixels of the main
    // window's centre, counting the x and y differences together.
    EXPECT_LE((out.frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(CompileTest, OutcomeFollowsTheCompiledFile)
{
    start();
    // Code page 1252 decides how bytes that are not valid UTF-8 are shown. The guard resets it to
    // 0 when the test ends, even after a failed assertion.
    platform::setSystemCodePage(1252);
    const auto restore = qScopeGuard([] { platform::setSystemCodePage(0); });
    struct Case {
        const char *name;
        QString script;
        QByteArray compiler;
        QString memo;
        QString status;
    };
    // Cuts the last extension from the script's base name, so c.inc gives c.amx and d.test.pwn
    // gives d.test.amx.
    const QByteArray leaveAmx = "name=$(basename \"$3\"); : > \"${name%.*}.amx\"\n";
    // Success follows the .amx file rather than the exit status alone. 'zero byte' exits 0 without
    // the file and still fails, and a folder named h.amx does not count. In 'zero byte' the memo
    // also ends at the first zero byte.
    const Case cases[] = {
        {"prints and fails", QStringLiteral("a.pwn"), "echo 'a.pwn(1) : error 001' >&2; exit 1",
         QStringLiteral("a.pwn(1) : error 001\n"), QStringLiteral("Unable to compile 'a.pwn'.")},
        {"quiet success", QStringLiteral("b.pwn"), leaveAmx, QString(),
         QStringLiteral("File 'b.pwn' has been compiled to 'b.amx'.")},
        {"other extension", QStringLiteral("lib.v2/c.inc"), leaveAmx, QString(),
         QStringLiteral("File 'c.inc' has been compiled to 'c.amx'.")},
        {"no extension", QStringLiteral("lib.v2/plain"), ": > plain.amx", QString(),
         QStringLiteral("File 'plain' has been compiled to 'plain.amx'.")},
        {"two dots", QStringLiteral("d.test.pwn"), leaveAmx, QString(),
         QStringLiteral("File 'd.test.pwn' has been compiled to 'd.test.amx'.")},
        {"UTF-8 text", QStringLiteral("e.pwn"), "printf 'caf\\303\\251 \\342\\234\\223\\n'; " + leaveAmx,
         QStringLiteral("caf\u00e9 \u2713\n"), QStringLiteral("File 'e.pwn' has been compiled to 'e.amx'.")},
        {"8-bit text", QStringLiteral("f.pwn"), "printf 'caf\\351\\n'; exit 2",
         QStringLiteral("caf\u00e9\n"), QStringLiteral("Unable to compile 'f.pwn'.")},
        {"zero byte", QStringLiteral("g.pwn"), "printf 'kept\\000lost\\n'",
         QStringLiteral("kept"), QStringLiteral("Unable to compile 'g.pwn'.")},
        {"a folder named like the compiled file", QStringLiteral("h.pwn"), "mkdir h.amx",
         QString(), QStringLiteral("Unable to compile 'h.pwn'.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeCompiler(c.compiler);
        openScript(c.script);
        // Set to a marker before each run, so a case whose output window never opens fails the
        // memo check instead of passing with the previous case's text.
        memo = QStringLiteral("<not shown>");
        window->miCompileClick();
        EXPECT_EQ(memo, c.memo);
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(closedByEscape);
    }
    // One output window opens per case, failed compiles included.
    EXPECT_EQ(outputWindows, int(std::size(cases)));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CompileTest, CompilerThatCannotStart)
{
    start();
    QString statusAtBox;
    auto answerBox = dialogs.message;
    // Wraps the fixture's message handler to record the status text at the moment the error box
    // appears, then answers as before.
    dialogs.message = [&, answerBox](const platform::MessageRequest &r) {
        statusAtBox = status();
        return answerBox(r);
    };
    struct Case {
        const char *name;
        bool compiler;
        bool executable;
        QString script;
        bool oldAmx;
        QString status;
    };
    const Case cases[] = {
        {"no compiler", false, false, QStringLiteral("a.pwn"), false, QStringLiteral("Unable to compile 'a.pwn'.")},
        {"not executable", true, false, QStringLiteral("b.pwn"), false, QStringLiteral("Unable to compile 'b.pwn'.")},
        // A compiled file from an earlier build still counts.
        {"old compiled file", false, false, QStringLiteral("c.pwn"), true,
         QStringLiteral("File 'c.pwn' has been compiled to 'c.amx'.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The compiler is removed before each case, so only cases with compiler true have one, and
        // those may lack the execute bit.
        QFile::remove(exeDir + QStringLiteral("pawncc"));
        if (c.compiler)
            writeCompiler("echo ran; : > \"$(basename \"$3\" .pwn).amx\"", c.executable);
        openScript(c.script);
        if (c.oldAmx)
            writeFile(QStringLiteral("c.amx"), "old");
        dialogs.messages.clear();
        statusAtBox.clear();
        window->miCompileClick();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Unable to execute compiler..."));
        EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Error);
        // The status shows the error while the box is up. Afterwards it is replaced by the outcome
        // checked below.
        EXPECT_EQ(statusAtBox, QStringLiteral("Error: Unable to execute compiler..."));
        EXPECT_EQ(memo, QString());
        EXPECT_EQ(status(), c.status);
    }

    // The script's folder is gone: the compiler cannot be started there.
    writeCompiler("echo ran");
    // The folder does not exist, so the compiler, though present and executable, has no working
    // folder to start in.
    window->SetCurrentFile(root() + QStringLiteral("/gone/d.pwn"));
    dialogs.messages.clear();
    window->miCompileClick();
    EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Unable to execute compiler...")});
    EXPECT_EQ(status(), QStringLiteral("Unable to compile 'd.pwn'."));
}

TEST_F(CompileTest, CloseRequestsWhileCompilingAreDropped)
{
    start();
    writeCompiler("echo first; sleep 0.3; echo second; : > slow.amx");
    openScript(QStringLiteral("slow.pwn"));
    bool visibleAfterRequests = false;
    // Runs from the queued call while the compiler sleeps. It tries Escape on the memo,
    // Shift+Escape on the window, the close box and reject, and the window must stay visible
    // through all of them.
    duringCompile = [&](TfmOutput &out) {
        QTest::keyClick(memoOf(out), Qt::Key_Escape);
        QTest::keyClick(&out, Qt::Key_Escape, Qt::ShiftModifier);
        out.close();   // the close box
        out.reject();
        visibleAfterRequests = out.isVisible();
    };
    window->miCompileClick();
    EXPECT_TRUE(visibleAfterRequests);
    // After the compile ends, the window is still open, holds both lines, and the fixture's Escape
    // then closes it.
    EXPECT_TRUE(openAfterCompile);
    EXPECT_EQ(memo, QStringLiteral("first\nsecond\n"));
    EXPECT_TRUE(closedByEscape);
}

TEST_F(CompileTest, ClosesOnEscapeWithAnyModifierAndOnTheCloseBox)
{
    start();
    writeCompiler("");
    openScript(QStringLiteral("a.pwn"));
    TfmOutput out(window.get());
    out.show();
    out.FormActivate();
    // A plain letter leaves the window open, while Escape with Control and Alt closes it.
    QTest::keyClick(memoOf(out), Qt::Key_A);
    EXPECT_TRUE(out.isVisible());
    QTest::keyClick(memoOf(out), Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(out.isVisible());
    out.show();
    out.close();
    EXPECT_FALSE(out.isVisible());
}

TEST_F(CompileTest, CompilesOncePerCommand)
{
    start();
    writeCompiler("echo run >> count");
    const QString script = openScript(QStringLiteral("a.pwn"));
    // Replaces the fixture's answer. A queued FormActivate, repeated activation of the window and
    // a direct FormActivate must together still run the compiler only once per command.
    dialogs.onModal = [](QDialog &d) {
        auto &out = static_cast<TfmOutput &>(d);
        QMetaObject::invokeMethod(&out, [&out] { out.FormActivate(); }, Qt::QueuedConnection);
        QApplication::setActiveWindow(&out);
        // The application loses the focus and gets it back.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&out);
        out.FormActivate();
        QTest::keyClick(memoOf(out), Qt::Key_Escape);
        return out.result();
    };
    window->miCompileClick();
    window->miCompileClick();
    // Each run appends one line, so two commands give exactly two lines.
    EXPECT_EQ(readAll(root() + QStringLiteral("/count")), QByteArray("run\nrun\n"));
}

TEST_F(CompileTest, SavesTheScriptFirst)
{
    start();
    // The compiler prints the script as it finds it on disk.
    writeCompiler("cat \"$3\"; : > \"$(basename \"$3\" .pwn).amx\"");
    QAction *tbCompile = window->form()->tbCompile;
    tbCompile->setEnabled(true);
    platform::TSynEdit *moCode = window->form()->moCode;

    const QString script = openScript(QStringLiteral("a.pwn"));
    moCode->loadFromFile(script);
    // The editor's text is replaced and marked modified, so the compile must save it to disk
    // before the compiler reads it.
    moCode->replaceRange(0, moCode->positionOf(1, 1 << 30), "edited();");
    window->SetModified(true);
    tbCompile->trigger();
    EXPECT_EQ(memo, QStringLiteral("edited();\n"));
    // Saving before the compile clears Modified.
    EXPECT_FALSE(Modified);
    EXPECT_EQ(status(), QStringLiteral("File 'a.pwn' has been compiled to 'a.amx'."));

    // Not modified: not saved, whatever lies on disk.
    writeFile(QStringLiteral("a.pwn"), "changed on disk\n");
    tbCompile->trigger();
    EXPECT_EQ(memo, QStringLiteral("changed on disk\n"));

    // A new text is saved under the name chosen.
    window->SetCurrentFile(QStringLiteral("Untitled"));
    // fileAnswers supplies the name that the Save As dialog returns.
    dialogs.fileAnswers.push_back(root() + QStringLiteral("/b.pwn"));
    tbCompile->trigger();
    EXPECT_EQ(CurrentFile, root() + QStringLiteral("/b.pwn"));
    // The editor still holds edited();, which is what gets saved as b.pwn.
    EXPECT_EQ(memo, QStringLiteral("edited();\n"));
    EXPECT_EQ(status(), QStringLiteral("File 'b.pwn' has been compiled to 'b.amx'."));
    // Three output windows so far, one for each compile that started.
    EXPECT_EQ(outputWindows, 3);

    // A save that fails shows its error and no output window.
    window->SetCurrentFile(root() + QStringLiteral("/gone/c.pwn"));
    window->SetModified(true);
    tbCompile->trigger();
    EXPECT_EQ(outputWindows, 3);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(CompileTest, DoesNothingWithoutASavedScript)
{
    start();
    writeRecordingCompiler();
    SetStatus(QStringLiteral("before"));

    // With no file name at all, nothing runs.
    window->SetCurrentFile(QString());
    window->miCompileClick();
    // A new text whose Save As is cancelled is not compiled either.
    window->SetCurrentFile(QStringLiteral("Untitled"));
    window->miCompileClick();

    EXPECT_TRUE(dialogs.modals.empty());
    // Neither attempt touched the status or renamed the current file.
    EXPECT_EQ(status(), QStringLiteral("before"));
    EXPECT_EQ(CurrentFile, QStringLiteral("Untitled"));
}

} // namespace
