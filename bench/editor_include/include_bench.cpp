// Budgets: the scan of 200 include files with 20,000 natives, the function list and
// the completion lists filled, < 40 ms, of 1,000 files with 100,000 natives < 200 ms
// and < 150 bytes held per native (start-up with them within 0.6x of SciTE's time
// with the same API file and 0.8x its memory is measured by bench/desktop); the name
// popup over 20,000 entries opens < 50 ms and narrows < 5 ms per typed character;
// the hint look-up on a 10,000-character line with 500 "(" < 5 ms.
#include "editor/includecompletion.h"
#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"
#include "platform/completionproposal.h"
#include "platform/core/wholefile.h"
#include "platform/synedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/listbox.h"

#include <malloc.h>

namespace {

QString nativeName(int i)
{
    static const char *const prefixes[] = {"Set", "Get", "Is", "Create", "Destroy", "Player", "Vehicle", "Text"};
    return QString::fromLatin1(prefixes[i % 8]) + QStringLiteral("Thing%1").arg(i, 5, 10, QLatin1Char('0'));
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Include files of 100 natives each, with the comments and guards real ones have.
void writeIncludes(const QString &folder, int natives)
{
    QDir().mkpath(folder);
    for (int f = 0; f * 100 < natives; ++f) {
        QByteArray text = "/* generated */\r\n#if defined _inc\r\n\t#endinput\r\n#endif\r\n\r\n";
        for (int n = 0; n < 100; ++n) {
            const int i = f * 100 + n;
            text += "// " + nativeName(i).toLatin1() + " does a thing\r\n";
            text += "native " + QByteArray(i % 3 ? "" : "Float:") + nativeName(i).toLatin1()
                    + "(playerid, Float:x, Float:y, const name[], len = sizeof name);\r\n";
        }
        QFile file(folder + QStringLiteral("file%1.inc").arg(f, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
}

// The main window's scan: list, read, parse, and fill the function list, the
// completion popup's entries and the hint's name index.
void BM_ScanIncludes(benchmark::State &state)
{
    const int natives = int(state.range(0));
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/include/");
    writeIncludes(folder, natives);
    platform::TSynEdit editor;
    size_t held = 0;

    for (auto _ : state) {
        const size_t before = heapInUse();
        {
            platform::TListBox rows;
            IncludeCompletion completion(&editor, nullptr);
            completion.scan(folder, &rows);
            if (completion.declarations().count() != natives || completion.scpCode->itemCount() != natives
                || completion.declarations().rowCount() != rows.count())
                state.SkipWithError("wrong number of natives");
            held = heapInUse() - before;
            benchmark::DoNotOptimize(rows.count());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["bytes_per_native"] = double(held) / natives;
}
BENCHMARK(BM_ScanIncludes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct Popup {
    platform::TSynEdit editor;
    platform::TSynCompletionProposal proposal{&editor};

    Popup()
    {
        for (int i = 0; i < 20000; ++i) {
            proposal.ItemList() << QStringLiteral("native \\column{}\\style{+B}") + nativeName(i)
                                       + QStringLiteral("\\style{-B}(playerid, Float:x)");
            proposal.InsertList() << nativeName(i);
        }
        proposal.setOptions(platform::scoLimitToMatchedText | platform::scoUseInsertList | platform::scoUsePrettyText);
        proposal.setColumns({QStringLiteral("native")});
        proposal.setShortCut(QKeySequence(Qt::CTRL | Qt::Key_Space));
        editor.resize(600, 400);
        editor.show();
        QCoreApplication::processEvents();
    }

    void key(int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&editor, &press);
    }

    // The popup painted as the screen would show it.
    void paint() { proposal.popupWindow()->repaint(); }
};

void BM_CompletionOpen(benchmark::State &state)
{
    Popup p;
    for (auto _ : state) {
        p.key(Qt::Key_Space, QString(), Qt::ControlModifier);
        p.paint();
        state.PauseTiming();
        if (p.proposal.shownItems().size() != 20000)
            state.SkipWithError("not all entries shown");
        p.proposal.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompletionOpen)->Unit(benchmark::kMillisecond);

void BM_CompletionNarrow(benchmark::State &state)
{
    // The widest step: the first character typed behind an empty token narrows all 20,000 entries.
    Popup p;
    for (auto _ : state) {
        state.PauseTiming();
        p.editor.clearLines();
        p.key(Qt::Key_Space, QString(), Qt::ControlModifier);
        state.ResumeTiming();
        p.key(Qt::Key_S, QStringLiteral("s"));
        p.paint();
        state.PauseTiming();
        if (p.proposal.shownItems().size() != 2500)
            state.SkipWithError("narrowed to the wrong entries");
        p.proposal.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompletionNarrow)->Unit(benchmark::kMillisecond);

void BM_ParamHintLookUp(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < 20000; ++i)
        names << nativeName(i);
    names << QStringLiteral("Target");
    const paramhint::NameIndex index(names);

    // A native's call, then 499 calls of functions that are not natives, each left open.
    QString line = QStringLiteral("x = Target(");
    for (int i = 0; i < 499; ++i)
        line += QStringLiteral("call%1(a, b + ").arg(i, 3, 10, QLatin1Char('0'));
    while (line.size() < 10000)
        line += QLatin1Char(' ');
    for (auto _ : state) {
        const paramhint::Lookup r = paramhint::findCall(line, int(line.size()) + 1, index);
        if (!r.found || r.index != 20000)
            state.SkipWithError("the call was not found");
        benchmark::DoNotOptimize(r.parameter);
    }
}
BENCHMARK(BM_ParamHintLookUp)->Unit(benchmark::kMicrosecond);

} // namespace
