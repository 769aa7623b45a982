// The Options and Help commands, Go to, and the association the editor keeps at every start.
#include "support/editorfixture.h"
#include "ui_Main.h"

#include "platform/core/inifile.h"
#include "platform/core/fileassoc.h"
#include "urlrecorder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>

namespace {

// Fixture helpers: settings are read and written as in the start-up tests, plus helpers for the
// paths and files of the script association under the test's root.
class OptionsTest : public EditorFixture {
protected:
    QString setting(const char *section, const char *key) const
    {
        // A missing key reads as "<missing>".
        return platform::TIniFile(exeDir + QStringLiteral("settings.ini"))
            .readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }
    void writeSettings(const QByteArray &text) { writeFile(QStringLiteral("program/settings.ini"), text); }
    Ui::TfmMain *ui() const { return window->form(); }

    // The program path the association names: the running program's file name in ExeDir.
    QString program() const
    {
        // The program's file name is joined straight onto exeDir, so exeDir must end in a
        // separator.
        return exeDir + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
    // Points exeDir and the program-folder override at a folder under the test's root. relative
    // must end in '/', since program() appends the file name directly. For example, "moved/" gives
    // root() + "/moved/".
    void useProgramFolder(const QString &relative)
    {
        exeDir = root() + QLatin1Char('/') + relative;
        QDir().mkpath(exeDir);
        platform::setExeDirOverride(exeDir);
    }

    static QByteArray readAll(const QString &path)
    {
        return readBytes(path);
    }
    // Scans the desktop entry line by line, ignoring sections, for the first line that starts with
    // the key and '='. It returns the rest of that line, or "<missing>" if there is none.
    static QString entryValue(const QString &key)
    {
        for (const QByteArray &line : readAll(platform::scriptDesktopEntryPath()).split('\n'))
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return QStringLiteral("<missing>");
    }
    // Every file under the test's XDG folders, relative to the test's root.
    QStringList xdgFiles() const
    {
        // Paths come back relative to root(), such as "/config/mimeapps.list". Hidden files are
        // included, and the list is sorted so that lists compare in a fixed order.
        QStringList files;
        for (const char *dir : {"/data", "/config"}) {
            QDirIterator it(root() + QLatin1String(dir), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next().mid(root().size());
        }
        files.sort();
        return files;
    }
    // Leaves behind a complete association made by another program: an entry at this program's
    // entry path whose Exec names otherProgram, a MIME package, and a default in mimeapps.list
    // pointing at quillo.desktop.
    void writeOtherAssociation(const QString &otherProgram)
    {
        QFile entry(platform::scriptDesktopEntryPath());
        QDir().mkpath(QFileInfo(entry).absolutePath());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Other\nExec="
                    + platform::desktopExecValue(otherProgram).toUtf8() + "\nMimeType=text/x-pawn-script;\n");
        entry.close();
        writeFile(QStringLiteral("data/mime/packages/quillo.xml"), "<mime-info/>\n");
        writeFile(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n");
    }
    QString openScript(int lines)
    {
        QByteArray text;
        for (int i = 1; i <= lines; ++i)
            text += "line " + QByteArray::number(i) + "\r\n";
        const QString path = writeFile(QStringLiteral("work/script.pwn"), text);
        platform::setCommandLineOverride({path});
        return path;
    }
};

TEST_F(OptionsTest, FirstStartAssociatesScriptsWithThisProgram)
{
    // The folder name holds quotes, a percent sign, a backslash, a dollar sign, backticks and a
    // non-ASCII letter. The Exec value must escape them all so that desktopExecProgram reads back
    // program() exactly.
    useProgramFolder(QStringLiteral("prog dir/it's \"q\" 100% \\ $HOME `x` \u00E9/"));
    writeFile(QStringLiteral("config/mimeapps.list"),
              "# kept\n[Default Applications]\ntext/html=web.desktop\ntext/x-pawn-script=other.desktop;\n"
              "[Added Associations]\nimage/png=viewer.desktop;\n");
    start();
    // With no stored flag the association is on. The flag is stored as 1, no message is shown and
    // the usual ready status appears.
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("1"));
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("Quillo is ready."));
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_EQ(platform::desktopExecProgram(entryValue(QStringLiteral("Exec"))), program());
    // " %f" lets the desktop pass one file to the program.
    EXPECT_TRUE(entryValue(QStringLiteral("Exec")).endsWith(QStringLiteral(" %f")));
    EXPECT_EQ(entryValue(QStringLiteral("MimeType")), QStringLiteral("text/x-pawn-script;"));
    // The entry's icon is the script-file icon, installed under the name the type's icon takes.
    const QString icon = entryValue(QStringLiteral("Icon"));
    EXPECT_EQ(icon, QStringLiteral("text-x-pawn-script"));
    QFile resource(QStringLiteral(":/icons/script.png"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray png = resource.readAll();
    // The installed icon is the bundled resource byte for byte.
    EXPECT_EQ(readAll(root() + QStringLiteral("/data/icons/hicolor/48x48/mimetypes/") + icon + QStringLiteral(".png")), png);
    const QByteArray package = readAll(platform::scriptMimePackagePath());
    EXPECT_TRUE(package.contains("<mime-type type=\"text/x-pawn-script\">"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.pwn\"/>"));
    EXPECT_TRUE(package.contains("<icon name=\"text-x-pawn-script\"/>"));
    // Only the script type's default changes. The comment, the other default and the other section
    // are kept byte for byte.
    EXPECT_EQ(readAll(root() + QStringLiteral("/config/mimeapps.list")),
              QByteArray("# kept\n[Default Applications]\ntext/html=web.desktop\ntext/x-pawn-script=quillo.desktop;\n"
                         "[Added Associations]\nimage/png=viewer.desktop;\n"));
    // The MIME cache is expected only when the tool that builds it is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(QFile::exists(root() + QStringLiteral("/data/mime/mime.cache")));
    }
}

// A second start with an unchanged entry does not refresh the MIME database, so the deleted cache
// stays gone. Moving the program changes Exec, which rewrites the entry and rebuilds the cache.
TEST_F(OptionsTest, UnchangedAssociationIsNotRefreshedAgain)
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    start();
    window.reset();
    const QString cache = root() + QStringLiteral("/data/mime/mime.cache");
    ASSERT_TRUE(QFile::remove(cache));
    start();
    EXPECT_FALSE(QFile::exists(cache));
    // A program moved elsewhere rewrites the entry and refreshes.
    window.reset();
    useProgramFolder(QStringLiteral("moved/"));
    start();
    EXPECT_EQ(platform::desktopExecProgram(entryValue(QStringLiteral("Exec"))), program());
    EXPECT_TRUE(QFile::exists(cache));
}

TEST_F(OptionsTest, SwitchingOffRemovesOnlyThisProgramsAssociation)
{
    writeFile(QStringLiteral("config/mimeapps.list"),
              "[Default Applications]\ntext/html=web.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n");
    start();
    const QStringList others = {QStringLiteral("/config/mimeapps.list")};
    // Triggering the menu item turns the association off at once: the flag becomes 0 and the
    // entry, package and icon are removed. mimeapps.list held no default of this program, so it
    // stays byte for byte.
    ui()->miAssoc->trigger();
    EXPECT_FALSE(ui()->miAssoc->isChecked());
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(platform::scriptDesktopEntryPath()));
    EXPECT_FALSE(QFile::exists(platform::scriptMimePackagePath()));
    EXPECT_FALSE(QFile::exists(platform::scriptIconPath(48)));
    EXPECT_EQ(readAll(root() + QStringLiteral("/config/mimeapps.list")),
              QByteArray("[Default Applications]\ntext/html=web.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n"));
    EXPECT_TRUE(dialogs.messages.empty());
    // And on again.
    ui()->miAssoc->trigger();
    // Turning it on again stores 1 and rewrites the entry for this program.
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("1"));
    EXPECT_EQ(platform::desktopExecProgram(entryValue(QStringLiteral("Exec"))), program());
}

TEST_F(OptionsTest, StartingOffKeepsAnotherProgramsAssociation)
{
    writeSettings("[General]\nFileAssoc=0\n");
    const QString others[] = {
        QStringLiteral("/opt/other/quillo"),
        program().toUpper(),                        // differs in letter case only
        program() + QStringLiteral("2"),
        QFileInfo(program()).fileName(),            // the bare name
    };
    // Each Exec differs from program() in some way: another folder, letter case only, a suffix, or
    // no folder at all. Each one counts as another program's entry, so the entry, its package and
    // its default are all left alone.
    for (const QString &other : others) {
        writeOtherAssociation(other);
        const QByteArray entry = readAll(platform::scriptDesktopEntryPath());
        start();
        EXPECT_FALSE(ui()->miAssoc->isChecked());
        EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("0"));
        EXPECT_EQ(readAll(platform::scriptDesktopEntryPath()), entry) << other.toStdString();
        EXPECT_TRUE(QFile::exists(platform::scriptMimePackagePath()));
        EXPECT_EQ(readAll(root() + QStringLiteral("/config/mimeapps.list")),
                  QByteArray("[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n"));
        window.reset();
    }
    // Starting with the flag off removes what still names this program.
    platform::registerScriptAssociation(program(), QByteArray("png"));
    start();
    EXPECT_FALSE(QFile::exists(platform::scriptDesktopEntryPath()));
    EXPECT_EQ(readAll(root() + QStringLiteral("/config/mimeapps.list")), QByteArray("[Default Applications]\n"));
}

// With no stored flag the association is on, so another program's entry and default are replaced
// by this program's.
TEST_F(OptionsTest, SwitchingOnReplacesAnotherProgramsAssociation)
{
    writeOtherAssociation(QStringLiteral("/opt/other/quillo"));
    writeFile(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/x-pawn-script=other.desktop;\n");
    start();
    EXPECT_EQ(platform::desktopExecProgram(entryValue(QStringLiteral("Exec"))), program());
    EXPECT_EQ(readAll(root() + QStringLiteral("/config/mimeapps.list")),
              QByteArray("[Default Applications]\ntext/x-pawn-script=quillo.desktop;\n"));
}

TEST_F(OptionsTest, NoAssociationCreatesNothingWhenOff)
{
    // With the flag off from the start, nothing is created under the XDG folders. Triggering the
    // item on and then off leaves no entry behind, the flag back at 0 and no message.
    writeSettings("[General]\nFileAssoc=0\n");
    start();
    EXPECT_EQ(xdgFiles(), QStringList());
    ui()->miAssoc->trigger();
    ui()->miAssoc->trigger();
    EXPECT_FALSE(QFile::exists(platform::scriptDesktopEntryPath()));
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(OptionsTest, RefusedWriteStopsStartUpAfterTheFlagIsStored)
{
    // A file where the folder of desktop entries must be.
    writeFile(QStringLiteral("data/applications"), "not a folder");
    openScript(3);
    start();
    // The message gives the entry's path and the system's reason.
    ASSERT_EQ(dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Unable to write to ")
                                                           + platform::scriptDesktopEntryPath()
                                                           + QStringLiteral(": Not a directory")});
    // The flag is already stored as 1 when the entry write fails.
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("1"));
    // The icon came before the entry and stays; the later start-up steps did not run.
    EXPECT_TRUE(QFile::exists(platform::scriptIconPath(48)));
    // The MIME package, the ready status and opening the command-line script all come after the
    // entry, so none of them happen.
    EXPECT_FALSE(QFile::exists(platform::scriptMimePackagePath()));
    EXPECT_TRUE(window->statusPanel(0)->text().isEmpty());
    EXPECT_TRUE(CurrentFile.isEmpty());
}

TEST_F(OptionsTest, RefusedWriteFromTheMenuKeepsTheNewCheckMark)
{
    writeSettings("[General]\nFileAssoc=0\n");
    start();
    // The whole configuration folder is a file: mimeapps.list cannot be written.
    const QString config = writeFile(QStringLiteral("configfile"), "x");
    // Pointing XDG_CONFIG_HOME at a plain file after start makes only the mimeapps.list write
    // fail.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    ui()->miAssoc->trigger();
    // The failure leaves both the check mark and the stored flag on. The MIME package, written
    // before mimeapps.list, exists.
    EXPECT_TRUE(ui()->miAssoc->isChecked());
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("1"));
    EXPECT_EQ(dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Unable to write to ") + config
                                                           + QStringLiteral("/mimeapps.list: Not a directory")});
    EXPECT_TRUE(QFile::exists(platform::scriptMimePackagePath()));
}

TEST_F(OptionsTest, GotoMovesTheCaretToColumnOneOfTheLine)
{
    openScript(20);
    start();
    ASSERT_EQ(CurrentFile.isEmpty(), false);
    const struct {
        const char *typed;
        int line;
    } cases[] = {{"12", 12}, {" 12", 12}, {"$A", 10}, {"0", 1}, {"", 1}, {"12 ", 1}, {"abc", 1}, {"-3", 1},
                 {"-2147483648", 1}, {"999", 20}, {"2147483647", 20}, {"99999999999", 1}};
    for (const auto &c : cases) {
        // Each pass starts from a caret and a selection elsewhere, so that the jump, column 1 and
        // the cleared selection all show.
        ui()->moCode->setCaretXY(4, 5);
        ui()->moCode->setSelection(4, 1, 6, 3);
        dialogs.inputAnswers.push_back(QString::fromUtf8(c.typed));
        ui()->miGoto->trigger();
        EXPECT_EQ(ui()->moCode->caretY(), c.line) << c.typed;
        EXPECT_EQ(ui()->moCode->caretX(), 1) << c.typed;
        EXPECT_FALSE(ui()->moCode->hasSelectedText()) << c.typed;
    }
    ASSERT_FALSE(dialogs.inputs.empty());
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("Go to..."));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("Enter line number:"));
    // The input dialog opens on "0".
    EXPECT_EQ(dialogs.inputs[0].initial, QStringLiteral("0"));

    // Cancel leaves the caret and the selection.
    ui()->moCode->setSelection(4, 1, 6, 3);
    ui()->miGoto->trigger();
    EXPECT_EQ(ui()->moCode->caretY(), 7);
    EXPECT_TRUE(ui()->moCode->hasSelectedText());
}

TEST_F(OptionsTest, FontConfirmedAppliesAndStoresNameAndSize)
{
    start();
    // A family no monospaced request is drawn with, so it is never the substitute shown.
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The editor keeps bold and italic from the answer but drops underline and strike-out.
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    dialogs.fontAnswers.push_back(chosen);
    ui()->lbFunctions->hide();
    ui()->miFont->trigger();
    ASSERT_EQ(dialogs.fonts.size(), 1u);
    // The dialog opens on the current 10 pt font.
    EXPECT_EQ(dialogs.fonts[0].pointSize(), 10);
    const QFont editor = ui()->moCode->editorFont();
    EXPECT_EQ(editor.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(editor.pointSize(), 14);
    EXPECT_TRUE(editor.bold() && editor.italic());
    EXPECT_FALSE(editor.underline() || editor.strikeOut());
    // The list takes name and size, also while hidden, and keeps its own style.
    const QFont list = ui()->lbFunctions->font();
    EXPECT_EQ(list.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(list.pointSize(), 14);
    EXPECT_TRUE(list.bold());
    EXPECT_FALSE(list.italic());
    EXPECT_EQ(setting("Display", "Font_Name"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(setting("Display", "Font_Size"), QStringLiteral("14"));
}

TEST_F(OptionsTest, FontDialogOpensOnTheDrawnFamilyAndOkUnchangedKeepsTheStoredName)
{
    struct Row {
        const char *name;
        QByteArray settings;
        bool bold;              // the only change made in the dialog
        QString family;
        int size;
    } rows[] = {
        {"a name drawn by a substitute", "[Display]\nFont_Name=Courier New\nFont_Size=11\n", false,
         QStringLiteral("Courier New"), 11},
        {"an installed family", "[Display]\nFont_Name=DejaVu Sans Mono\nFont_Size=9\n", false,
         QStringLiteral("DejaVu Sans Mono"), 9},
        {"only the style changed", "[Display]\nFont_Name=Courier New\nFont_Size=10\n", true,
         QStringLiteral("Courier New"), 10},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        window.reset();
        writeSettings(r.settings);
        QFont shown;
        // The fake dialog records the font it was opened on and answers with that font, with only
        // bold changed.
        dialogs.font = [&](const QFont &initial) {
            shown = initial;
            QFont answer = initial;
            answer.setBold(r.bold);
            return std::optional<QFont>(answer);
        };
        start();
        ui()->miFont->trigger();
        // The dialog can select what it shows: a family that is installed, the one drawn.
        EXPECT_TRUE(QFontDatabase::hasFamily(shown.family())) << shown.family().toStdString();
        // The dialog opens on the family actually drawn, which for "Courier New" can be a
        // substitute. OK still applies and stores the stored name, not the substitute, and the
        // editor stays fixed pitch.
        EXPECT_EQ(shown.family(), QFontInfo(ui()->moCode->editorFont()).family());
        EXPECT_EQ(shown.pointSize(), r.size);
        const QFont editor = ui()->moCode->editorFont();
        EXPECT_EQ(editor.family(), r.family);
        EXPECT_EQ(editor.pointSize(), r.size);
        EXPECT_EQ(editor.bold(), r.bold);
        EXPECT_TRUE(QFontInfo(editor).fixedPitch());
        EXPECT_EQ(setting("Display", "Font_Name"), r.family);
        EXPECT_EQ(setting("Display", "Font_Size"), QString::number(r.size));
    }
}

// No font answer is queued, so the dialog is cancelled.
TEST_F(OptionsTest, FontCancelledStillStoresTheCurrentFont)
{
    writeSettings("[Display]\nFont_Name=Liberation Mono\nFont_Size=12\n");
    start();
    // The file is rewritten after start with only FileAssoc. Font keys found afterwards were
    // therefore written by the cancelled command, and FileAssoc surviving shows the write kept the
    // other key.
    writeSettings("[General]\nFileAssoc=1\n");
    ui()->miFont->trigger();
    EXPECT_EQ(ui()->moCode->editorFont().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(ui()->moCode->editorFont().pointSize(), 12);
    EXPECT_EQ(setting("Display", "Font_Name"), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(setting("Display", "Font_Size"), QStringLiteral("12"));
    EXPECT_EQ(setting("General", "FileAssoc"), QStringLiteral("1"));
}

TEST_F(OptionsTest, FunctionListToggledTwiceComesBackAsItWas)
{
    // Showing the list again restores the width stored at start, 230, not a default.
    writeSettings("[Display]\nSplitter=230\n");
    start();
    ui()->miShowFunctionList->trigger();
    EXPECT_FALSE(ui()->miShowFunctionList->isChecked());
    EXPECT_TRUE(ui()->lbFunctions->isHidden());
    EXPECT_TRUE(ui()->spLitter->isHidden());
    EXPECT_EQ(setting("Display", "ShowFuncList"), QStringLiteral("0"));
    ui()->miShowFunctionList->trigger();
    EXPECT_TRUE(ui()->miShowFunctionList->isChecked());
    EXPECT_FALSE(ui()->lbFunctions->isHidden());
    EXPECT_FALSE(ui()->spLitter->isHidden());
    EXPECT_EQ(ui()->lbFunctions->width(), 230);
    EXPECT_EQ(setting("Display", "ShowFuncList"), QStringLiteral("1"));
}

TEST_F(OptionsTest, HelpWithoutTheGuideSaysNothing)
{
    // UrlRecorder records the URLs and working folders handed to the desktop opener while it
    // exists.
    const UrlRecorder opener;
    start();
    // Both the menu item and the toolbar button do nothing while the guide is missing.
    ui()->miHelpTopics->trigger();
    ui()->tbHelpTopics->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    // Not even the desktop's opener gets to complain about the missing file.
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(OptionsTest, HelpOpensTheGuideBesideTheProgram)
{
    const UrlRecorder opener;
    // The guide is pawn-lang.pdf in the program folder.
    const QString guide = writeFile(QStringLiteral("program/pawn-lang.pdf"), "%PDF-1.4\n");
    start();
    const QString before = QDir::currentPath();
    ui()->miHelpTopics->trigger();
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
    // The opener starts in the program's folder; the editor's own stays where it was.
    ASSERT_EQ(opener.folders.size(), 1);
    EXPECT_EQ(QFileInfo(opener.folders[0]).canonicalFilePath(), QFileInfo(exeDir).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(OptionsTest, AboutShowsSevenLines)
{
    start();
    ui()->miAbout->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const platform::MessageRequest &box = dialogs.messages[0];
    EXPECT_EQ(box.caption, QStringLiteral("Information"));
    EXPECT_EQ(box.icon, platform::MessageIcon::Information);
    EXPECT_EQ(box.buttons, int(platform::mbOK));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Quillo - The PAWN Compiler GUI"));
    EXPECT_EQ(lines[1], QStringLiteral("Version 1.0"));
    // The third and sixth lines are blank.
    EXPECT_TRUE(lines[2].isEmpty() && lines[5].isEmpty());
    EXPECT_EQ(lines[3], QStringLiteral("This program uses the amazing QScintilla!"));
    EXPECT_EQ(lines[4], QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/"));
    EXPECT_TRUE(lines[6].contains(QStringLiteral(" - https://")));
}

} // namespace
