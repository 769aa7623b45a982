// What the output window shows of a compiler's output: much or endless output,
// mixed encodings, the command line, and moving in the text.
#include "buildfixture.h"

#include "platform/core/codepage.h"
#include "platform/core/memolimit.h"

#include <QAccessible>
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

// The numbers from `first` to `last`, one a line.
QString numberLines(int first, int last)
{
    QString lines;
    for (int i = first; i <= last; ++i)
        lines += QString::number(i) + QLatin1Char('\n');
    return lines;
}

// `count` lines of 1000 digits: the number `first` on, zero-padded.
QString paddedLines(int first, int count)
{
    QString lines;
    for (int i = first; i < first + count; ++i)
        lines += QStringLiteral("%1\n").arg(i, 1000, 10, QLatin1Char('0'));
    return lines;
}

TEST_F(OutputTest, ARealisticLongCompileIsShownWhole)
{
    start();
    // 30,000 warnings and the compiler's closing lines, about 3 MB.
    QByteArray output = "Pawn compiler 3.10.10\t\t\tCopyright (c) 1997-2006, ITB CompuPhase\n\n";
    for (int i = 1; i <= 30000; ++i)
        output += "/home/u/gm/freeroam.pwn(" + QByteArray::number(i)
                  + ") : warning 219: local variable \"string\" shadows a variable at a preceding level\n";
    output += "/home/u/gm/freeroam.pwn(30001) : error 001: expected token\nCompilation aborted.\n\n1 Error.\n30000 Warnings.\n";
    ASSERT_GT(output.size(), 2700000);
    writeCompiler("cat '" + QFile::encodeName(writeFile(QStringLiteral("printed"), output)) + "'");
    openScript(QStringLiteral("freeroam.pwn"));
    window->miCompileClick();
    EXPECT_TRUE(memo == QString::fromUtf8(output)) << memo.size() << " characters shown of " << output.size();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("1 Error.\n30000 Warnings.\n")));
}

TEST_F(OutputTest, MuchOutputShowsItsStartAndItsEndAndSaysHowMuchIsLeftOut)
{
    start();
    const platform::OutputLimits limits;
    ASSERT_EQ(limits.headLines, 200000);
    ASSERT_EQ(limits.tailLines, 200000);
    const qsizetype line = limits.maxLine;
    // Lines of 1000 digits: the byte limits hold first.
    const int byBytes = int(limits.headBytes / 1000);
    ASSERT_EQ(limits.tailBytes, limits.headBytes);
    struct Case {
        const char *name;
        QByteArray compiler;
        QString memo;
        // Growth allowed: the drains hold little; a memo full to its limits holds its text
        // and the test's copy of it, and freed memory stays in the sanitizer's quarantine.
        qint64 memory = qint64(64) << 20;
    };
    const Case cases[] = {
        {"300 MB without a line break", "head -c 300M /dev/zero | tr '\\0' x",
         QString(line, QLatin1Char('x')) + QLatin1Char('\n') + note((qsizetype(300) << 20) - line)},
        // The note stands after the line it cut, so that the last lines are the compiler's.
        {"a long line, then the errors", "head -c 1M /dev/zero | tr '\\0' x; printf '\\na.pwn(3) : error 017\\n'",
         QString(line, QLatin1Char('x')) + QLatin1Char('\n') + note((qsizetype(1) << 20) - line)
             + QStringLiteral("\na.pwn(3) : error 017\n")},
        // 100,000 lines of six digits and their breaks left out between.
        {"more lines than the memo keeps", "seq 1 500000",
         numberLines(1, 200000) + note(700000) + QLatin1Char('\n') + numberLines(300001, 500000)},
        {"more bytes than the memo keeps", "seq -f '%01000g' 1 10000",
         paddedLines(1, byBytes) + note(qsizetype(10000 - 2 * byBytes) * 1001) + QLatin1Char('\n')
             + paddedLines(10001 - byBytes, byBytes), qint64(128) << 20},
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
        EXPECT_TRUE(memo == c.memo) << memo.left(200).toStdString() << "..." << memo.right(200).toStdString();
        EXPECT_LT(std::max(grown, residentBytes() - before), c.memory);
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

    // The head's lines, the note, and the tail's lines, the last one perhaps cut off by the kill.
    const platform::OutputLimits limits;
    const QStringList lines = memo.split(QLatin1Char('\n'));
    const qsizetype head = limits.headLines;
    ASSERT_GT(lines.size(), head + 2);
    for (qsizetype i = 0; i < head; ++i)
        ASSERT_EQ(lines[i], QStringLiteral("endless output")) << i;
    const QString noteLine = lines[head];
    const qsizetype omitted = noteLine.mid(1).remove(QLatin1Char(',')).section(QLatin1Char(' '), 0, 0).toLongLong();
    EXPECT_EQ(noteLine, note(omitted));
    const QStringList tail = lines.mid(head + 1);
    EXPECT_GE(tail.size(), limits.tailLines - 1);
    EXPECT_LE(tail.size(), limits.tailLines + 1);
    for (qsizetype i = 0; i + 2 < tail.size(); ++i)
        ASSERT_EQ(tail[i], QStringLiteral("endless output")) << i;
    EXPECT_TRUE(QStringLiteral("endless output").startsWith(tail[tail.size() - 2]) || tail.last().isEmpty());
    // All the compiler wrote to the pipe is counted (its shell also wrote its pid).
    const qsizetype kept = memo.size() - noteLine.size() - 1;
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
    platform::LineMemo *text = memoOf(out);
    QScrollBar *bar = text->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto caret = [text] {
        int line = -1, index = -1;
        text->getCursorPosition(&line, &index);
        return std::pair(line, index);
    };
    EXPECT_EQ(caret(), std::pair(0, 0));

    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::pair(300, 0));
    EXPECT_EQ(bar->value(), bar->maximum());
    // The caret moves by keyboard, and Shift selects for copying.
    QTest::keyClick(text, Qt::Key_Up);
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(text->selectedText(), QStringLiteral("a.pwn(299) : warning 203"));
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::pair(0, 0));
    EXPECT_EQ(bar->value(), 0);
    // Still read-only, and Escape still closes.
    QTest::keyClick(text, Qt::Key_X);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("a.pwn(0) : warning 203\na.pwn(1)")));
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(out.isVisible());
}

TEST_F(OutputTest, TheMemoSendsTextNoticesOnlyWhileAccessibilityListens)
{
    // Each insert notice makes the control's accessibility bridge count the
    // characters before it: with nobody listening they are not sent.
    start();
    TfmOutput out(window.get());
    platform::LineMemo *text = memoOf(out);
    int changes = 0;
    QObject::connect(text, &QsciScintillaBase::SCN_MODIFIED, text,
                     [&](int, int type, const char *, int, int, int, int, int, int, int) {
                         changes += (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) != 0;
                     });
    const auto restore = qScopeGuard([] { QAccessible::setActive(false); });
    for (const bool active : {false, true, false}) {
        SCOPED_TRACE(active);
        QAccessible::setActive(active);
        changes = 0;
        text->append(QStringLiteral("a.pwn(1) : warning 203\n"));
        text->clear();
        text->setUtf8Text("a.pwn(2) : warning 203\n");
        EXPECT_EQ(changes, active ? 1 : 0);
    }
}

} // namespace
