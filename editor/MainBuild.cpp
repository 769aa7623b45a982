// Compile, Compile/Run and the run options of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "platform/core/exedir.h"
#include "platform/core/regularfile.h"
#include "platform/core/savefile.h"
#include "platform/dialogs.h"
#include "platform/shellopen.h"
#include "unitOutput.h"
#include "unitRunOpts.h"

#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace {

// Compares device and inode, so two different paths to one file match; if either stat fails, as
// for a missing target, the result is false and a copy is made.
bool sameFile(const QString &a, const QString &b)
{
    struct stat x {};
    struct stat y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Replaces the target whole, so a copy that fails leaves the old one; a file
// copied onto itself is already there.
bool copyReplacing(const QString &from, const QString &to, QString *reason)
{
    if (sameFile(from, to))
        return true;
    const std::optional<QByteArray> bytes = platform::readRegularFile(from, reason);
    // The source is read whole into memory; a failed read sets reason and nothing is written.
    return bytes && platform::saveWholeFile(to, *bytes, reason);
}

} // namespace

void TfmMain::miCompileClick()
{
    // With no file open, Compile does nothing.
    if (CurrentFile.isEmpty())
        return;
    // An untitled file goes through Save As first; if that dialog is cancelled, the name stays
    // UntitledFile and Compile stops.
    if (CurrentFile == UntitledFile) {
        miSaveAsClick();
        if (CurrentFile == UntitledFile)
            return;
    }
    // Unsaved changes are written first, so the file on disk matches the editor before the output
    // dialog opens.
    if (Modified)
        miSaveClick();
    TfmOutput output(this);
    platform::execModal(output);
}

void TfmMain::miCompileRunClick()
{
    // With no program to run, the run options dialog opens; if that still leaves it empty, nothing
    // is compiled.
    if (RunExeFile.isEmpty())
        miRunOptionsClick();
    if (RunExeFile.isEmpty())
        return;
    RunAfterCompile = true;
    miCompileClick();
}

void TfmMain::miRunOptionsClick()
{
    TfmRunOptions dialog(this);
    platform::execModal(dialog);
}

void TfmMain::copyAndStart(const QString &compiled)
{
    // RunCopyDir is joined to the file name as it stands: "/srv/gm/" plus "a.amx" gives
    // "/srv/gm/a.amx".
    const QString target = RunCopyDir + platform::namePart(compiled);
    QString reason;
    if (!copyReplacing(compiled, target, &reason)) {
        ShowError(QStringLiteral("Cannot copy the compiled file to \"") + target + QStringLiteral("\". ") + reason);
        return;
    }
    // The working folder is RunExeFile up to and including its last '/': "/opt/s/server" gives
    // "/opt/s/", and a name without '/' gives an empty folder.
    const QString folder = RunExeFile.left(RunExeFile.lastIndexOf(QLatin1Char('/')) + 1);
    if (!platform::shellOpen(RunExeFile, RunParams, folder, &reason))
        ShowError(QStringLiteral("Cannot start \"") + RunExeFile + QStringLiteral("\". ") + reason);
}
