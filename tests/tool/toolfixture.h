/*
 * Each test gets a fresh temporary folder, made the current directory before any window exists,
 * where writeData() may place data.ttl before open() builds and shows a new TForm7. The helpers
 * look widgets up by object name, so every check goes through find(), which flags a missing name.
 * Error boxes are never shown for real: errors() reads what the DialogScript member recorded, and
 * checks each caption on the way. Because form is declared after dir and dialogs, and the
 * destructor resets it first, any box raised while the window closes is still recorded, and the
 * folder still exists.
 */
#pragma once
// The tool's window on the offscreen platform, started in a folder of its own
// that holds (or lacks) data.ttl; message boxes are answered and recorded.

#include "Unit7.h"
#include "support/testfiles.h"
#include "platform/errorhandler.h"
#include "platform/tabcontrol.h"
#include "support/dialogscript.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class ToolWindow : public ::testing::Test {
public:
    // The title is set and the old directory is captured before the switch, so the destructor can
    // return to where the test runner started.
    ToolWindow()
        : m_oldCurrent(QDir::currentPath())
    {
        platform::setApplicationTitle(ToolTitle);
        QDir::setCurrent(dir.path());
    }
    ~ToolWindow() override
    {
        // The window goes first, while the temporary folder is still current and the dialog record
        // is still alive.
        form.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    QString dataPath() const { return dir.filePath(QStringLiteral("data.ttl")); }

    void writeData(const QByteArray &bytes)
    {
        ASSERT_TRUE(writeBytes(dataPath(), bytes));
    }

    // Each call builds a new window. The assignment constructs it before the old one is released,
    // so tests that reopen call form.reset() first to get the old window's close failures in
    // order.
    void open()
    {
        form = std::make_unique<TForm7>();
        form->show();
    }

    template <class T>
    T *find(const char *name)
    {
        // The lookup searches all descendants of the form, not only its direct children.
        T *w = form->findChild<T *>(QLatin1String(name));
        // A missing name is recorded as a failure carrying the name, but null is still returned to
        // the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    bool shown(const char *name) { return find<QWidget>(name)->isVisible(); }

    // QTest clicks at the button's centre, so the button's own click handling runs as it would for
    // a user.
    void click(const char *button) { QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton); }

    platform::TabControl *tabs() { return find<platform::TabControl>("QuilloTabs"); }

    void chooseTab(int index)
    {
        QTabBar *bar = tabs()->tabBar();
        // The click lands at the centre of the tab's rectangle in the bar, and the assertion stops
        // the test if the bar did not change the current tab.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs()->tabIndex(), index);
    }

    QString memoText() { return find<QPlainTextEdit>("Tutorial")->toPlainText(); }

    // The texts of the error boxes shown so far; each must carry the tool's caption.
    QStringList errors()
    {
        QStringList texts;
        for (const auto &m : dialogs.messages) {
            // Every recorded box must carry the tool's caption, checked each time errors() is
            // called.
            EXPECT_EQ(m.caption, QStringLiteral("Quillo Tool"));
            texts << m.text;
        }
        return texts;
    }

    // Declaration order matters: members are destroyed in reverse, so the window would go before
    // the dialog record and the folder even without the explicit reset.
    QTemporaryDir dir;
    DialogScript dialogs;
    std::unique_ptr<TForm7> form;

private:
    QString m_oldCurrent;
};
