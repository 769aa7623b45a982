// What the output window shows of a compiler's output: much or endless output,
// mixed encodings, the command line, and moving in the text.
#include "buildfixture.h"

#include "platform/core/codepage.h"
#include "platform/core/memolimit.h"

#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <csignal>

namespace {

using OutputTest = BuildFixture;

// Resident memory of this process in bytes, from /proc/self/status.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Bytes a process has written so far, from /proc/<pid>/io.
qint64 bytesWritten(const QByteArray &pid)
{
    QFile f(QStringLiteral("/proc/") + QString::fromLatin1(pid.trimmed()) + QStringLiteral("/io"));
    if (pid.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

QString note(qsizetype omitted)
{
    return QStringLiteral("[%1 more bytes of output not shown]").arg(QLocale(QLocale::English).toString(qlonglong(omitted)));
}

TEST_F(OutputTest, MuchOutputShowsItsStartAndSaysHowMuchIsLeftOut)
{
    start();
    struct Case {
        const char *name;
        QByteArray compiler;
        QString memo;
    };
    const qsizetype line = platform::MemoMaxLineBytes;
    const Case cases[] = {
        {"300 MB without a line break", "head -c 300M /dev/zero | tr '\\0' x",
         QString(line, QLatin1Char('x')) + QLatin1Char('\n') + note((qsizetype(300) << 20) - line)},
        {"a long line, then the errors", "head -c 1M /dev/zero | tr '\\0' x; printf '\\na.pwn(3) : error 017\\n'",
         QString(line, QLatin1Char('x')) + QStringLiteral("\na.pwn(3) : error 017\n") + note((qsizetype(1) << 20) - line)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeCompiler(c.compiler);
        openScript(QStringLiteral("a.pwn"));
        const qint64 before = residentBytes();
        qint64 grown = 0;
        duringCompile = [&](TfmOutput &out) {
            auto *sample = new QTimer(&out);
            QObject::connect(sample, &QTimer::timeout, sample, [&] { grown = std::max(grown, residentBytes() - before); });
            sample->start(10);
        };
        window->miCompileClick();
        EXPECT_EQ(memo, c.memo);
        EXPECT_LT(std::max(grown, residentBytes() - before), qint64(64) << 20);
        EXPECT_EQ(status(), QStringLiteral("Unable to compile 'a.pwn'."));
        EXPECT_TRUE(closedByEscape);
    }
}

TEST_F(OutputTest, EndlessOutputKeepsMemoryBoundedUntilTheCompilerIsStopped)
{
    start();
    writeCompiler("echo $$ > pid; exec yes 'endless output'");
    openScript(QStringLiteral("a.pwn"));
    const QString pidFile = root() + QStringLiteral("/pid");
    const qint64 before = residentBytes();
    constexpr qint64 kStopAt = qint64(200) << 20;
    qint64 grown = 0;
    qint64 written = 0;
    QElapsedTimer clock;
    duringCompile = [&](TfmOutput &out) {
        clock.start();
        auto *watch = new QTimer(&out);
        QObject::connect(watch, &QTimer::timeout, watch, [&, watch] {
            QFile f(pidFile);
            const QByteArray pid = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            written = bytesWritten(pid);
            grown = std::max(grown, residentBytes() - before);
            if ((written >= kStopAt || clock.elapsed() > 60000) && !pid.trimmed().isEmpty()) {
                ::kill(pid.trimmed().toInt(), SIGKILL);
                watch->stop();
            }
        });
        watch->start(20);
    };
    window->miCompileClick();
    EXPECT_GE(written, kStopAt);
    EXPECT_LT(grown, qint64(64) << 20);
    ASSERT_TRUE(memo.startsWith(QStringLiteral("endless output\nendless output\n")));
    const qsizetype noteStart = memo.lastIndexOf(QLatin1Char('\n')) + 1;
    // Whichever comes first: the memo's bytes, or its lines (the break ending the last one left out).
    const qsizetype line = qsizetype(sizeof "endless output\n") - 1;
    const qsizetype kept = std::min(platform::MemoMaxBytes, line * platform::MemoMaxLines - 1);
    EXPECT_EQ(noteStart, kept + 1);
    const qsizetype omitted = memo.mid(noteStart).remove(QLatin1Char(',')).section(QLatin1Char(' '), 0, 0).mid(1).toLongLong();
    EXPECT_EQ(memo.mid(noteStart), note(omitted));
    // All the compiler wrote to the pipe is counted (its shell also wrote its pid).
    EXPECT_GE(omitted + kept, written - 16);
    EXPECT_TRUE(closedByEscape);
}

TEST_F(OutputTest, DecodesEachUtf8SequenceAndTheOtherBytesInTheCodePage)
{
    start();
    platform::setSystemCodePage(1251);
    const auto restore = qScopeGuard([] { platform::setSystemCodePage(0); });
    // A UTF-8 folder name quoted with a Windows-1251 excerpt of the script, in one output.
    writeCompiler("printf '/home/\\321\\201\\320\\272\\321\\200\\320\\270\\320\\277\\321\\202\\321\\213/a.pwn(3) : "
                  "error 017: \"\\305\\361\\362\\374\"\\n\\342\\202\\254 \\210 \\000lost'");
    openScript(QStringLiteral("a.pwn"));
    window->miCompileClick();
    EXPECT_EQ(memo, QStringLiteral("/home/скрипты/a.pwn(3) : error 017: \"Есть\"\n€ € "));
}

TEST_F(OutputTest, TheCompilerGetsTheFullPathOfARelativeScript)
{
    start();
    writeRecordingCompiler();
    const QString saved = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(saved); });
    ASSERT_TRUE(QDir::setCurrent(root()));
    // As `quillo -rel.pwn` typed in a shell leaves it.
    writeFile(QStringLiteral("-rel.pwn"), "main() {}\n");
    window->SetCurrentFile(QStringLiteral("-rel.pwn"));
    window->SetModified(false);
    window->miCompileClick();
    const QString here = QDir::currentPath();
    EXPECT_EQ(memo, QStringLiteral("[%1pawncc]\n[-;+]\n[-(+]\n[%2/-rel.pwn]\n%2\n").arg(exeDir, here));
    EXPECT_EQ(CurrentFile, QStringLiteral("-rel.pwn"));
    EXPECT_EQ(status(), QStringLiteral("File '-rel.pwn' has been compiled to '-rel.amx'."));
}

TEST_F(OutputTest, ControlHomeAndEndMoveThroughTheText)
{
    start();
    writeCompiler("i=0; while [ $i -lt 300 ]; do echo \"a.pwn($i) : warning 203\"; i=$((i+1)); done");
    openScript(QStringLiteral("a.pwn"));
    window->show();
    TfmOutput out(window.get());
    out.show();
    out.FormActivate();
    QPlainTextEdit *text = memoOf(out);
    QScrollBar *bar = text->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(text->textCursor().atEnd());
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(text->textCursor().atStart());
    EXPECT_EQ(bar->value(), 0);
    // Still read-only, and Escape still closes.
    QTest::keyClick(text, Qt::Key_X);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("a.pwn(0) : warning 203\n")));
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(out.isVisible());
}

} // namespace
