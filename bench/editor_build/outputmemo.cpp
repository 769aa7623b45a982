// Showing a compiler's output in the output window's memo: the time from the
// captured bytes to the first painting, for outputs a compile really prints and
// for the most the capture keeps (OutputLimits), wanted within 1 s; and the cost
// of appending a line to a memo that already holds much text, which must not
// grow with that text while no assistive technology listens.
#include "platform/core/codepage.h"
#include "platform/core/memolimit.h"
#include "platform/linememo.h"
#include "ui_unitOutput.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <benchmark/benchmark.h>

namespace {

enum Shape { CompilerLines, OneLine, ShortLines, EmptyLines };

// Compiler lines of about 90 bytes, one line, lines of 20 bytes or empty lines, `size` bytes in all.
QByteArray outputText(qsizetype size, int shape)
{
    if (shape == OneLine)
        return QByteArray(size, 'x');
    if (shape == EmptyLines)
        return QByteArray(size, '\n');
    QByteArray text;
    text.reserve(size);
    for (int i = 0; text.size() < size; ++i)
        text += shape == ShortLines ? QByteArray("endless output line\n")
                                    : "/home/u/gm/freeroam.pwn(" + QByteArray::number(i)
                                          + ") : warning 219: local variable \"string\" shadows a variable\n";
    text.truncate(size);
    return text;
}

// What the capture keeps of `bytes`, decoded and joined as the window does it.
QByteArray shownText(const QByteArray &bytes)
{
    platform::HeadTailLimiter kept;
    kept.append(bytes.constData(), bytes.size());
    kept.finish();
    QByteArray text = platform::decodeMixed(kept.head()).toUtf8();
    if (kept.omitted() > 0) {
        text += "\n[" + QByteArray::number(kept.omitted()) + " more bytes of output not shown]\n";
        text += platform::decodeMixed(kept.tail()).toUtf8();
    }
    return text;
}

void BM_ShowOutput(benchmark::State &state)
{
    const QByteArray bytes = outputText(state.range(0), int(state.range(1)));
    // The window's form alone: the window itself would run a compile when shown.
    QDialog out;
    Ui::TfmOutput form;
    form.setupUi(&out);
    out.show();
    platform::LineMemo *memo = form.moOutput;
    for (auto _ : state) {
        memo->setUtf8Text(shownText(bytes));
        memo->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        memo->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShowOutput)
    ->ArgNames({"bytes", "shape"})
    ->Args({2707876, CompilerLines})   // 30,000 warnings
    ->Args({8 << 20, CompilerLines})
    ->Args({64 << 20, CompilerLines})
    ->Args({8 << 20, ShortLines})
    ->Args({8 << 20, EmptyLines})
    ->Args({300 << 20, OneLine})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One line appended to a memo holding `bytes` of compiler lines; the second
// argument turns the accessibility layer on, as a screen reader would. The
// program never appends to its memos (it replaces the whole text), so this
// shows only what the accessibility notices add to an insert.
void BM_AppendLine(benchmark::State &state)
{
    platform::LineMemo memo;
    memo.resize(600, 300);
    memo.show();
    memo.setUtf8Text(outputText(state.range(0), CompilerLines));
    QAccessible::setActive(state.range(1) != 0);
    const QString line = QStringLiteral("freeroam.pwn(12) : warning 203: symbol is never used: \"x\"\n");
    for (auto _ : state)
        memo.append(line);
    QAccessible::setActive(false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendLine)
    ->ArgNames({"bytes", "accessible"})
    ->Args({1 << 20, 0})
    ->Args({32 << 20, 0})
    ->Args({1 << 20, 1})
    ->Args({32 << 20, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
