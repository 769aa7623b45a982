// Compile/Run: copying the compiled file and starting the configured program.
#include "buildfixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test here shares two tools: a fake compiler that writes "new" into the .amx named after the
// script it is given, and a run target that records how it was started. Together they let a test
// check both the copied file and the started program.
class CompileRunTest : public BuildFixture {
protected:
    void SetUp() override
    {
        BuildFixture::SetUp();
        record = root() + QStringLiteral("/record");
        // The compiler leaves "new" in the compiled file.
        writeCompiler("name=$(basename \"$3\"); printf new > \"${name%.*}.amx\"\n");
    }

    // A program that writes its arguments and folder to `record`.
    QString writeRunTarget(const QString &relative)
    {
        const QByteArray out = QFile::encodeName(record);
        // The script prints each argument in brackets on its own line and then its working folder
        // into record.tmp. It renames that file to record and only then creates record.done, so a
        // reader never sees half a record and the marker shows the run finished. Arguments "b c"
        // and "x" give "[b c]\n[x]\n" followed by the folder.
        const QString path = writeFile(relative, "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > '" + out + ".tmp'\npwd >> '"
                                                     + out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n: > '"
                                                     + out + ".done'\n");
        // Owner read, write and execute only; without the execute bit the program could not be
        // started.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // What the started program recorded; empty when it did not run.
    QByteArray started() { return waitForFile(record); }

    // A start cannot be awaited to prove it never happens, so this gives the program 300 ms and
    // then checks that the ".done" marker, which the run target writes last, is absent.
    bool startedNot()
    {
        QThread::msleep(300);
        return !QFile::exists(record + QStringLiteral(".done"));
    }

    // Clears what an earlier run recorded, so each case in a loop is judged by its own run.
    void forgetRecord()
    {
        QFile::remove(record);
        QFile::remove(record + QStringLiteral(".done"));
    }

    static QByteArray contents(const QString &path)
    {
        return readBytes(path);
    }

    // Fills the Run Options dialog and presses one of its buttons.
    void answerRunOptions(const QString &exeFile, const char *button)
    {
        // The hook runs later, while the dialog is shown, so exeFile and button are captured by
        // value. Returning d.result() tells the caller whether Save or Cancel closed the dialog.
        runOptions = [exeFile, button](TfmRunOptions &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edExeFile"))->setText(exeFile);
            QTest::mouseClick(d.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            return d.result();
        };
    }

    QString record;
};

TEST_F(CompileRunTest, CopiesTheCompiledFileAndStartsTheProgram)
{
    start();
    openScript(QStringLiteral("scripts/race.pwn"));
    // A stale compiled file in the copy folder, which the run must replace with the compiler's
    // "new".
    writeFile(QStringLiteral("server dir/gamemodes/race.amx"), "old");
    RunCopyDir = root() + QStringLiteral("/server dir/gamemodes/");
    RunExeFile = writeRunTarget(QStringLiteral("server dir/bin/game server"));
    // The parameters hold quoting, ';', '$', '*' and escaped quotes. They are split into words,
    // but no shell expands or runs anything, as the expected record shows.
    RunParams = QStringLiteral("-a \"b c\" 'd e' x;y $HOME * \\\"q\\\"");

    window->miCompileRunClick();

    EXPECT_EQ(dialogs.modals, std::vector<QString>{QStringLiteral("fmOutput")});
    EXPECT_EQ(status(), QStringLiteral("File 'race.pwn' has been compiled to 'race.amx'."));
    EXPECT_EQ(contents(root() + QStringLiteral("/server dir/gamemodes/race.amx")), QByteArray("new"));
    // Seven arguments come first, then the working folder, which is the program's own folder
    // rather than the test root.
    EXPECT_EQ(started(), "[-a]\n[b c]\n[d e]\n[x;y]\n[$HOME]\n[*]\n[\"q\"]\n"
                             + QFile::encodeName(root()) + "/server dir/bin\n");
    EXPECT_FALSE(RunAfterCompile);
}

TEST_F(CompileRunTest, CopyTargetIsTheFolderTextAndTheFileName)
{
    start();
    openScript(QStringLiteral("scripts/race.pwn"));
    RunExeFile = writeRunTarget(QStringLiteral("bin/server"));
    const QString plain = writeFile(QStringLiteral("plain"), "plain");
    QDir().mkpath(root() + QStringLiteral("/gm"));
    // A folder with content sits where the compiled file would go, so the copy meets "Is a
    // directory" and that content must survive.
    QDir().mkpath(root() + QStringLiteral("/taken/race.amx/inside"));
    struct Case {
        const char *name;
        QString copyDir;
        QString target;
        const char *reason;   // null: copied and started
    };
    // The target is RunCopyDir followed directly by the file name, with no separator added: "/gm"
    // gives ".../gmrace.amx". The reasons are the system's error texts.
    const Case cases[] = {
        {"folder with its slash", root() + QStringLiteral("/gm/"), root() + QStringLiteral("/gm/race.amx"), nullptr},
        {"no slash: a prefix", root() + QStringLiteral("/gm"), root() + QStringLiteral("/gmrace.amx"), nullptr},
        {"the script's own folder", root() + QStringLiteral("/scripts/"), root() + QStringLiteral("/scripts/race.amx"),
         nullptr},
        {"a missing folder", root() + QStringLiteral("/nowhere/"), root() + QStringLiteral("/nowhere/race.amx"),
         "No such file or directory"},
        {"a file in the folder's place", plain + QLatin1Char('/'), plain + QStringLiteral("/race.amx"),
         "Not a directory"},
        {"a folder in the file's place", root() + QStringLiteral("/taken/"), root() + QStringLiteral("/taken/race.amx"),
         "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forgetRecord();
        dialogs.messages.clear();
        RunCopyDir = c.copyDir;
        window->miCompileRunClick();
        if (!c.reason) {
            EXPECT_EQ(contents(c.target), QByteArray("new"));
            EXPECT_FALSE(started().isEmpty());
            EXPECT_TRUE(dialogs.messageTexts().empty());
            EXPECT_EQ(status(), QStringLiteral("File 'race.pwn' has been compiled to 'race.amx'."));
            continue;
        }
        // The refusal names the full target and the system reason, both in the message box and
        // after "Error: " in the status bar.
        const QString message = QStringLiteral("Cannot copy the compiled file to \"") + c.target
                                + QStringLiteral("\". ") + QLatin1String(c.reason);
        EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{message});
        EXPECT_EQ(status(), QStringLiteral("Error: ") + message);
        EXPECT_TRUE(startedNot());
        EXPECT_FALSE(RunAfterCompile);
    }
    // The failed copies created no folder, left the plain file as it was and did not replace the
    // occupied folder.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/nowhere")));
    EXPECT_EQ(contents(plain), QByteArray("plain"));
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/taken/race.amx/inside")).isDir());
}

// The copy happens before the start, so a missing program still leaves the new compiled file in
// the copy folder.
TEST_F(CompileRunTest, ProgramThatCannotStartIsReported)
{
    start();
    openScript(QStringLiteral("race.pwn"));
    RunCopyDir = root() + QStringLiteral("/gm/");
    QDir().mkpath(RunCopyDir);
    RunExeFile = root() + QStringLiteral("/bin/missing-server");
    window->miCompileRunClick();
    const QString message = QStringLiteral("Cannot start \"") + RunExeFile + QStringLiteral("\". No such file or directory");
    EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{message});
    EXPECT_EQ(status(), QStringLiteral("Error: ") + message);
    EXPECT_EQ(contents(RunCopyDir + QStringLiteral("race.amx")), QByteArray("new"));
}

TEST_F(CompileRunTest, AsksForTheProgramWhenNoneIsSet)
{
    start();
    openScript(QStringLiteral("race.pwn"));
    const QString target = writeRunTarget(QStringLiteral("bin/server"));

    // Cancel, and also a Save with an empty program, each end the command after the dialog:
    // nothing is compiled, no output window opens and nothing starts.
    answerRunOptions(target, "bnCancel");
    window->miCompileRunClick();
    answerRunOptions(QString(), "bnSave");
    window->miCompileRunClick();
    EXPECT_EQ(dialogs.modals, (std::vector<QString>{QStringLiteral("fmRunOptions"), QStringLiteral("fmRunOptions")}));
    EXPECT_FALSE(RunAfterCompile);
    EXPECT_TRUE(startedNot());

    // Once a program is saved, the same command goes on to compile and start. A third Run Options
    // dialog and then the output window make four modals.
    answerRunOptions(target, "bnSave");
    window->miCompileRunClick();
    EXPECT_EQ(dialogs.modals.back(), QStringLiteral("fmOutput"));
    EXPECT_EQ(dialogs.modals.size(), 4u);
    EXPECT_FALSE(started().isEmpty());
}

TEST_F(CompileRunTest, RunAfterCompileOutlivesACompileThatStoppedEarly)
{
    start();
    RunCopyDir = root() + QStringLiteral("/gm/");
    QDir().mkpath(RunCopyDir);
    RunExeFile = writeRunTarget(QStringLiteral("bin/server"));

    // The file counts as never saved, so the compile stops at the save step without showing
    // anything, yet the flag set by Compile/Run stays.
    window->SetCurrentFile(QStringLiteral("Untitled"));   // Save As cancelled
    window->miCompileRunClick();
    EXPECT_TRUE(dialogs.modals.empty());
    EXPECT_TRUE(RunAfterCompile);

    // The next plain Compile copies and starts.
    openScript(QStringLiteral("race.pwn"));
    // The plain Compile that follows carries out the pending copy and start, and clears the flag.
    window->miCompileClick();
    EXPECT_FALSE(RunAfterCompile);
    EXPECT_EQ(contents(RunCopyDir + QStringLiteral("race.amx")), QByteArray("new"));
    EXPECT_FALSE(started().isEmpty());

    // Plain Compile afterwards does neither.
    forgetRecord();
    QFile::remove(RunCopyDir + QStringLiteral("race.amx"));
    window->miCompileClick();
    EXPECT_FALSE(QFileInfo::exists(RunCopyDir + QStringLiteral("race.amx")));
    EXPECT_TRUE(startedNot());

    // A compile that leaves no compiled file clears the flag without starting anything.
    writeCompiler("echo error; exit 1");
    openScript(QStringLiteral("other.pwn"));
    // RunCopyDir and RunExeFile are still set, so no dialog appears. The failed compile clears the
    // flag and reports in the status bar.
    window->miCompileRunClick();
    EXPECT_FALSE(RunAfterCompile);
    EXPECT_EQ(status(), QStringLiteral("Unable to compile 'other.pwn'."));
    EXPECT_TRUE(startedNot());
}

} // namespace
