// Capturing a compiler that prints 100 MB, against cat reading the same bytes
// through a pipe. Counters: speed_vs_cat (capture speed / cat speed, at least
// 0.5 wanted) and memory_per_output_byte (peak resident growth / output size,
// below 3 wanted).
#include "platform/core/process.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr qint64 kOutputSize = 100 * 1024 * 1024;

struct Output {
    QTemporaryDir dir;
    QString file;
    Output()
    {
        file = dir.path() + QStringLiteral("/output.txt");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block;
        for (int i = 0; block.size() < 1024 * 1024; ++i)
            block += "race.pwn(" + QByteArray::number(i) + ") : warning 203: symbol is never used: \"x\"\n";
        block.truncate(1024 * 1024);
        for (qint64 written = 0; written < kOutputSize; written += block.size())
            f.write(block);
    }
};

Output &output()
{
    static Output o;
    return o;
}

// Seconds for `cat file | cat > /dev/null`.
double catThroughPipe()
{
    const QByteArray command = "cat '" + QFile::encodeName(output().file) + "' | cat > /dev/null";
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {sh, dashC, const_cast<char *>(command.constData()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestCatSeconds()
{
    static const double best = [] {
        double b = 1e9;
        for (int i = 0; i < 5; ++i)
            b = std::min(b, catThroughPipe());
        return b;
    }();
    return best;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_CatThroughPipe(benchmark::State &state)
{
    output();
    for (auto _ : state)
        catThroughPipe();
    state.SetBytesProcessed(state.iterations() * kOutputSize);
}
BENCHMARK(BM_CatThroughPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureCompilerOutput(benchmark::State &state)
{
    const QStringList command{QStringLiteral("/bin/cat"), output().file};
    const double cat = bestCatSeconds();
    const long residentBefore = peakResidentKiB();
    double best = 1e9;
    for (auto _ : state) {
        QByteArray text;
        const auto start = std::chrono::steady_clock::now();
        if (!platform::RunCaptured(command, QString(), text) || text.size() != kOutputSize)
            state.SkipWithError("capture incomplete");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * kOutputSize);
    state.counters["speed_vs_cat"] = cat / best;
    state.counters["memory_per_output_byte"] = double(peakResidentKiB() - residentBefore) * 1024.0 / kOutputSize;
}
BENCHMARK(BM_CaptureCompilerOutput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

