/*
 * Measures converting a map of one million object blocks and filling a LineMemo with the converted
 * text. bigMap writes the map once into a temporary folder and both benchmarks share it, each at a
 * fixed three iterations.
 */
#include "platform/linememo.h"
#include "tool/logic/mapconvert.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Objects = 1000000;

// A map of one million object blocks, about six million lines, written once.
const QString &bigMap()
{
    static QTemporaryDir dir;
    // The lambda runs once, on the first call; the static folder keeps the file in place for the
    // rest of the process.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.map"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark map");
        f.write("<map mod=\"race\">\n");
        for (int i = 0; i < Objects; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Each block is six lines (a blank one, then object, position, rotation, model and the
            // closing tag), and the object's number goes into its name, position and rotation.
            f.write("\n  <object name=\"object (" + n + ")\">\n    <position>2411." + n + " -2098.9 12.6</position>\n"
                    "    <rotation>0.1 0.2 3." + n + "</rotation>\n    <model>3095</model>\n  </object>\n");
        }
        f.write("</map>\n");
        return p;
    }();
    return path;
}

void ConvertMillionObjectMap(benchmark::State &state)
{
    const QString &path = bigMap();
    for (auto _ : state) {
        MapConversion result;
        // A nonzero return from convertMapFile, or a count other than Objects, marks the run as
        // skipped with an error.
        if (convertMapFile(path, result) || result.count != Objects)
            state.SkipWithError("conversion failed");
        // DoNotOptimize keeps the converted text from being discarded as unused.
        benchmark::DoNotOptimize(result.text.data());
    }
}
BENCHMARK(ConvertMillionObjectMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// Showing the converted lines in the memo the converter fills.
void FillObjectsWithMillionLines(benchmark::State &state)
{
    // The conversion runs once, outside the loop, so only clearing and filling the memo are timed.
    MapConversion result;
    convertMapFile(bigMap(), result);
    platform::LineMemo memo;
    memo.resize(526, 291);
    // The memo is shown so that processEvents in the loop also runs its layout and painting.
    memo.show();
    for (auto _ : state) {
        memo.clear();
        memo.setUtf8Text(displayUtf8(result.text));
        QApplication::processEvents();
    }
    // After the last fill the memo must hold exactly one line per object.
    if (memo.lines() != Objects)
        state.SkipWithError("wrong line count");
}
BENCHMARK(FillObjectsWithMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
