// Showing the kept part of a compiler's output in the output window's memo:
// the time from the text to its first painting, by the size kept, for the
// choice of MemoMaxBytes and MemoMaxLineBytes.
#include "platform/core/codepage.h"
#include "ui_unitOutput.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

enum Shape { CompilerLines, OneLine, ShortLines, EmptyLines };

// Compiler lines of about 60 bytes, one line, lines of 20 bytes or empty lines, `size` bytes in all.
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
                                    : "race.pwn(" + QByteArray::number(i) + ") : warning 203: symbol is never used: \"x\"\n";
    text.truncate(size);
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
    QPlainTextEdit *memo = form.moOutput;
    for (auto _ : state) {
        memo->setPlainText(platform::decodeMixed(bytes));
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
    ->Args({1 << 20, CompilerLines})
    ->Args({2 << 20, CompilerLines})
    ->Args({4 << 20, CompilerLines})
    ->Args({16 << 20, CompilerLines})
    ->Args({1 << 20, ShortLines})
    ->Args({2 << 20, ShortLines})
    ->Args({4 << 20, ShortLines})
    ->Args({1 << 20, EmptyLines})
    ->Args({16 << 10, OneLine})
    ->Args({64 << 10, OneLine})
    ->Args({256 << 10, OneLine})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
