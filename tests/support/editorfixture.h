#pragma once
// A main window on the offscreen platform with a program folder of its own, a
// private XDG tree and scripted dialog answers.

#include "dialogscript.h"
#include "support/testfiles.h"
#include "editor/Main.h"
#include "platform/core/codepage.h"
#include "platform/core/exedir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        exeDir = m_root.path() + QStringLiteral("/program/");
        QDir().mkpath(exeDir);
        QDir().mkpath(m_root.path() + QStringLiteral("/data"));
        QDir().mkpath(m_root.path() + QStringLiteral("/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/config")));
        platform::setExeDirOverride(exeDir);
        platform::setCommandLineOverride({});
        RunAfterCompile = false;
    }

    void TearDown() override
    {
        window.reset();
        platform::setExeDirOverride(QString());
        platform::clearCommandLineOverride();
        platform::setSystemCodePage(0);
    }

    // Creates the main window (which runs its start-up) after the test laid out the program folder.
    TfmMain &start()
    {
        window = std::make_unique<TfmMain>();
        fmMain = window.get();
        return *window;
    }

    // A file in the test's own folder.
    QString writeFile(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_root.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    QString root() const { return m_root.path(); }

    // The user's copy of settings.ini, used where the program folder's cannot be written.
    QString userSettings() const { return root() + QStringLiteral("/config/quillo/settings.ini"); }

    // Folders in the way of both settings files refuse every write, even for root;
    // the message that refusal gives.
    QString refuseSettings() const
    {
        const QString beside = exeDir + QStringLiteral("settings.ini");
        for (const QString &file : {beside, userSettings()}) {
            QFile::remove(file);
            QDir().mkpath(file);
        }
        return QStringLiteral("Unable to write to ") + beside + QStringLiteral(": Is a directory\nUnable to write to ")
               + userSettings() + QStringLiteral(": Is a directory");
    }

    Ui::TfmMain *ui() const { return window->form(); }

    static QByteArray contents(const QString &path) { return readBytes(path); }

    QTemporaryDir m_root;
    QString exeDir;
    DialogScript dialogs;
    std::unique_ptr<TfmMain> window;
};
