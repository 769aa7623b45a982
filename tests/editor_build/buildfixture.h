#pragma once
// A main window with a stand-in pawncc beside it and the output window driven
// through the dialog seam.

#include "support/editorfixture.h"
#include "editor/unitOutput.h"
#include "editor/unitRunOpts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include "platform/linememo.h"
#include <QTest>
#include <QThread>
#include <functional>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class BuildFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        RunCopyDir.clear();
        RunExeFile.clear();
        RunParams.clear();
        dialogs.onModal = [this](QDialog &d) { return answer(d); };
    }

    void TearDown() override
    {
        RunCopyDir.clear();
        RunExeFile.clear();
        RunParams.clear();
        EditorFixture::TearDown();
    }

    // The stand-in compiler: a shell script with `body` after its #! line.
    void writeCompiler(const QByteArray &body, bool executable = true)
    {
        const QString path = writeFile(QStringLiteral("program/pawncc"), "#!/bin/sh\n" + body);
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            mode |= QFile::ExeOwner;
        QFile::setPermissions(path, mode);
    }

    // Prints its arguments and folder, and leaves <name>.amx there like the real one.
    void writeRecordingCompiler()
    {
        writeCompiler("printf '[%s]\\n' \"$0\" \"$@\"; pwd\n"
                      "name=$(basename \"$3\"); : > \"./${name%.*}.amx\"\n");
    }

    // An open, saved, unmodified script.
    QString openScript(const QString &relative)
    {
        window->SetCurrentFile(writeFile(relative, "main() {}\n"));
        window->SetModified(false);
        return CurrentFile;
    }

    QString status() const { return window->statusPanel(0)->text(); }

    static platform::LineMemo *memoOf(QDialog &out) { return out.findChild<platform::LineMemo *>(QStringLiteral("moOutput")); }

    // The output window: runs its compile when activated, records what it shows,
    // and is closed with Escape.
    int answerOutput(TfmOutput &out)
    {
        ++outputWindows;
        outputTitle = out.windowTitle();
        // Delivered by the window's own message handling while the compiler runs.
        QMetaObject::invokeMethod(&out, [this, &out] {
            statusWhileCompiling = status();
            memoWhileCompiling = memoOf(out)->text();
            if (duringCompile)
                duringCompile(out);
        }, Qt::QueuedConnection);
        QApplication::setActiveWindow(&out);
        memo = memoOf(out)->text();
        openAfterCompile = out.isVisible();
        QTest::keyClick(memoOf(out), Qt::Key_Escape);
        closedByEscape = !out.isVisible();
        return out.result();
    }

    virtual int answer(QDialog &d)
    {
        if (auto *out = qobject_cast<TfmOutput *>(&d))
            return answerOutput(*out);
        if (auto *opts = qobject_cast<TfmRunOptions *>(&d))
            return runOptions ? runOptions(*opts) : int(platform::mrCancel);
        return platform::mrCancel;
    }

    // Waits for a file that a started program writes (it runs detached).
    static QByteArray waitForFile(const QString &path)
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path + QStringLiteral(".done")) && t.elapsed() < 10000)
            QThread::msleep(10);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int outputWindows = 0;
    QString outputTitle;
    QString statusWhileCompiling;
    QString memoWhileCompiling;
    QString memo;
    bool openAfterCompile = false;
    bool closedByEscape = false;
    std::function<void(TfmOutput &)> duringCompile;
    std::function<int(TfmRunOptions &)> runOptions;
};
