// Keys through the real key path into the shown editor control, per key, at the
// start, in the middle and at the end of 1, 25 and 100 MB scripts (budget: under
// 2 ms a key at the end of 100 MB); and Backspace, Delete, paste, undo and redo
// at the start and the end of the 100 MB script, which must cost the same.
#include "platform/synedit.h"
#include "support/benchrun.h"
#include "support/scripts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <map>

namespace {

enum Where { Start, Middle, End };

QTemporaryDir *g_root = nullptr;
platform::TSynEdit *g_editor = nullptr;

QString plainScript(int megabytes)
{
    return plainScript(g_root->path(), megabytes);
}

// One shown control, loaded with the script the last benchmark asked for.
platform::TSynEdit &control(int megabytes)
{
    static int loaded = -1;
    if (loaded != megabytes) {
        g_editor->loadFromFile(plainScript(megabytes));
        loaded = megabytes;
    }
    QApplication::processEvents();
    return *g_editor;
}

void placeCaret(platform::TSynEdit &editor, Where where)
{
    const qsizetype length = editor.documentView().size();
    const qsizetype at = where == Start ? 0 : where == Middle ? length / 2 : length;
    editor.setCaretPos(editor.positionOf(editor.lineOf(at), where == End ? 1 << 30 : 1));
    QApplication::processEvents();
}

void key(platform::TSynEdit &editor, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(&editor, k, m);
    QApplication::processEvents();   // shown, as a user sees the key
}

void BM_TypeKey(benchmark::State &state)
{
    platform::TSynEdit &editor = control(int(state.range(0)));
    placeCaret(editor, Where(state.range(1)));
    for (auto _ : state)
        key(editor, Qt::Key_X);
    editor.undo();   // the next benchmark finds the script as loaded
    QApplication::processEvents();
}
BENCHMARK(BM_TypeKey)
    ->ArgNames({"MB", "where"})
    ->ArgsProduct({{1, 25, 100}, {Start, Middle, End}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

enum Edit { TypeAndBackspace, Delete, Paste, UndoRedo };

void BM_EditIn100MB(benchmark::State &state)
{
    platform::TSynEdit &editor = control(100);
    placeCaret(editor, Where(state.range(0)));
    QApplication::clipboard()->setText(QStringLiteral("a = b;\n"));
    const auto edit = Edit(state.range(1));
    if (edit == UndoRedo)
        key(editor, Qt::Key_X);
    for (auto _ : state) {
        switch (edit) {
        case TypeAndBackspace:
            key(editor, Qt::Key_X);
            key(editor, Qt::Key_Backspace);
            break;
        case Delete:
            key(editor, Qt::Key_X);
            key(editor, Qt::Key_Left);
            key(editor, Qt::Key_Delete);
            break;
        case Paste:
            key(editor, Qt::Key_V, Qt::ControlModifier);
            break;
        case UndoRedo:
            key(editor, Qt::Key_Z, Qt::ControlModifier);
            key(editor, Qt::Key_Y, Qt::ControlModifier);
            break;
        }
    }
    editor.loadFromFile(plainScript(100));
    QApplication::processEvents();
}
BENCHMARK(BM_EditIn100MB)
    ->ArgNames({"where", "edit"})
    ->ArgsProduct({{Start, End}, {TypeAndBackspace, Delete, Paste, UndoRedo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    prepareBenchmarkApplication();
    QApplication app(argc, argv);
    QTemporaryDir root;
    g_root = &root;
    platform::TSynEdit editor;
    editor.resize(800, 600);
    editor.show();
    editor.setFocus();
    g_editor = &editor;
    return runBenchmarks(argc, argv);
}
