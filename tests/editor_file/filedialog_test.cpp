// The real open and save dialogs: where they start and what Enter on the offered name gives.
#include "platform/dialogs.h"
#include "support/modalwatch.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the dialog, notes the folder it shows and presses Enter in its name box.
std::optional<QString> confirmOffered(const platform::FileDialogRequest &request, QString *shownFolder)
{
    // The watcher gets each modal widget while fileDialog runs: it returns true for anything that
    // is not a QFileDialog, and false once the file dialog has been handled.
    const ModalWatch watch([&](QWidget &modal) {
        auto *dialog = qobject_cast<QFileDialog *>(&modal);
        if (!dialog)
            return true;
        *shownFolder = dialog->directory().absolutePath();
        // The name box is looked up by object name. If it is not found, no Enter is sent and the
        // dialog is rejected below instead.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name)
            QTest::keyClick(name, Qt::Key_Return);
        // If Enter did not accept and close the dialog, reject ends its modal run so the call
        // below returns rather than waiting.
        if (dialog->isVisible())
            dialog->reject();
        return false;
    });
    return platform::fileDialog(nullptr, request);
}

TEST(FileDialog, StartsInTheGivenFolderWithTheNameOffered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder name holds a space and the file name an apostrophe, so any quoting or splitting
    // of paths would show in the folder and name compared below.
    const QString folder = dir.path() + QStringLiteral("/scripts here");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile script(folder + QStringLiteral("/it's.pwn"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();

    // The dialog that ran last must not decide where the next one starts.
    const QString working = dir.path() + QStringLiteral("/working");
    ASSERT_TRUE(QDir().mkpath(working));
    const QString before = QDir::currentPath();
    // The working directory is moved to a folder of its own. The no-folder cases can then check
    // that an empty request.folder starts in the current directory, not in the folder the previous
    // case used.
    ASSERT_TRUE(QDir::setCurrent(working));
    // The old working directory comes back however the test ends, including after a failed ASSERT.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

    struct Case {
        const char *name;
        platform::FileDialogRequest::Kind kind;
        QString folder;
        QString expectedFolder;
    } cases[] = {
        {"open beside the script", platform::FileDialogRequest::Open, folder, folder},
        {"save beside the script", platform::FileDialogRequest::Save, folder, folder},
        {"open with no folder", platform::FileDialogRequest::Open, QString(), working},
        {"save with no folder", platform::FileDialogRequest::Save, QString(), working},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::FileDialogRequest request;
        request.kind = c.kind;
        // The filter is a '|'-separated list of description and pattern pairs.
        request.filter = QStringLiteral("PAWN Scripts (*.pwn)|*.pwn|All Files (*.*)|*.*");
        request.folder = c.folder;
        request.fileName = QStringLiteral("it's.pwn");
        // Only Save asks for a default extension; Open leaves it empty.
        request.defaultExt = c.kind == platform::FileDialogRequest::Save ? QStringLiteral("pwn") : QString();
        QString shown;
        const std::optional<QString> chosen = confirmOffered(request, &shown);
        EXPECT_EQ(shown, c.expectedFolder);
        ASSERT_TRUE(chosen.has_value());
        // The result is the offered name joined to the shown folder. For "open with no folder"
        // that is working + "/it's.pwn".
        EXPECT_EQ(*chosen, c.expectedFolder + QStringLiteral("/it's.pwn"));
    }
}

} // namespace
