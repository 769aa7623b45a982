// Budgets: the scan of 200 include files with 20,000 natives < 100 ms; the name
// popup over 20,000 entries opens < 50 ms and narrows < 5 ms per typed character;
// the hint look-up on a 10,000-character line with 500 "(" < 5 ms.
#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"
#include "platform/completionproposal.h"
#include "platform/core/linestore.h"
#include "platform/synedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString nativeName(int i)
{
    static const char *const prefixes[] = {"Set", "Get", "Is", "Create", "Destroy", "Player", "Vehicle", "Text"};
    return QString::fromLatin1(prefixes[i % 8]) + QStringLiteral("Thing%1").arg(i, 5, 10, QLatin1Char('0'));
}

void BM_ScanIncludes(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/include/");
    QDir().mkpath(folder);
    for (int f = 0; f < 200; ++f) {
        QByteArray text = "/* generated */\r\n#if defined _inc\r\n\t#endinput\r\n#endif\r\n\r\n";
        for (int n = 0; n < 100; ++n) {
            const int i = f * 100 + n;
            text += "// " + nativeName(i).toLatin1() + " does a thing\r\n";
            text += "native " + QByteArray(i % 3 ? "" : "Float:") + nativeName(i).toLatin1()
                    + "(playerid, Float:x, Float:y, const name[], len = sizeof name);\r\n";
        }
        QFile file(folder + QStringLiteral("file%1.inc").arg(f));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    for (auto _ : state) {
        // As the main window's scan does it: list, read, parse, append to the lists and the list box.
        QListWidget rows;
        QStringList statusTexts, items, inserts, names, hints;
        const QStringList files = nativescan::includeFileNames(folder);
        for (int i = 0; i < files.size(); ++i) {
            nativescan::IncludeLists lists;
            nativescan::appendIncludeFile(lists, files[i], platform::readWholeFile(folder + files[i]), i == 0);
            rows.addItems(lists.rows);
            statusTexts += lists.statusTexts;
            items += lists.items;
            inserts += lists.inserts;
            names += lists.names;
            hints += lists.hints;
        }
        if (names.size() != 20000)
            state.SkipWithError("wrong number of natives");
        benchmark::DoNotOptimize(rows.count());
    }
}
BENCHMARK(BM_ScanIncludes)->Unit(benchmark::kMillisecond);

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
