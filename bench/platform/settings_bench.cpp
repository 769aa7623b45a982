// The editor's start-up reads (thirteen keys from one settings object) on a
// 100 MB settings.ini of one line, against reading the same file whole.
// Counter: vs_read (start-up time / read time, a few at most wanted).
#include "platform/core/inifile.h"
#include "platform/core/regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// Holds the benchmark's input: settings.ini in a temporary folder that lives as long as this
// object, one line made of a Font_Name key and 104857600 bytes of 'x' with no line end.
struct OneLineSettings {
    QTemporaryDir dir;
    QString path;
    OneLineSettings()
    {
        path = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        // A file that cannot be written ends the run at once, since timings of a missing file
        // would mean nothing.
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write("Font_Name=" + QByteArray(100 * 1024 * 1024, 'x'));
    }
};

// The function-local static writes the 100 MiB file on the first call only, and every later call
// reuses it.
const OneLineSettings &settings()
{
    static const OneLineSettings s;
    return s;
}

// Times one whole read of the file through readRegularFile, the figure that start-up time is
// divided by; DoNotOptimize keeps the read's result from being dropped.
double secondsToRead(const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    QString reason;
    benchmark::DoNotOptimize(platform::readRegularFile(path, &reason));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpReadsOfAOneLineSettingsFile(benchmark::State &state)
{
    const QString &path = settings().path;
    const QString display = QStringLiteral("Display");
    double total = 0;
    double read = 0;
    // Each pass times building the TIniFile plus thirteen lookups (3 in RunOpts, 1 + 6 + 2 in
    // Display, 1 in General), then one whole read timed on its own; both sums grow over the
    // passes.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const platform::TIniFile ini(path);
        for (const char *key : {"CopyDir", "ExeFile", "Params"})
            benchmark::DoNotOptimize(ini.readString(QStringLiteral("RunOpts"), QString::fromLatin1(key), QString()));
        benchmark::DoNotOptimize(ini.readString(display, QStringLiteral("Font_Name"), QString()));
        for (const char *key : {"Font_Size", "WindowX", "WindowY", "WindowW", "WindowH", "Splitter"})
            benchmark::DoNotOptimize(ini.readInteger(display, QString::fromLatin1(key), 0));
        for (const char *key : {"ShowFuncList", "WindowMax"})
            benchmark::DoNotOptimize(ini.readBool(display, QString::fromLatin1(key), true));
        benchmark::DoNotOptimize(ini.readBool(QStringLiteral("General"), QStringLiteral("FileAssoc"), true));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        read += secondsToRead(path);
    }
    // A ratio of the summed times: 0.9 s of start-up against 0.3 s of reads over three passes
    // gives vs_read 3.
    state.counters["vs_read"] = total / read;
}
// A fixed three passes keep the number of 100 MiB reads small and known.
BENCHMARK(BM_StartUpReadsOfAOneLineSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
