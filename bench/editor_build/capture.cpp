// Capturing a compiler's output, against touching the same amount of fresh
// memory in the same run (vs_fresh_memory: capture time / touch time, at most
// 1.5 wanted) and against cat reading the same bytes through a pipe
// (speed_vs_cat); output_vs_fresh_memory leaves out the cost of starting and
// ending a program, measured as the capture of cat printing nothing. The
// capture holds only what the output window shows (OutputLimits: its first and
// last lines), so it is measured twice: an output that is all kept, and a 100 MB
// output whose middle is read and counted (the drain).
// memory_per_output_byte: peak resident growth / output size.
#include "platform/core/memolimit.h"
#include "platform/core/process.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Lines of about 60 bytes: the head's byte limit comes before its line limit.
constexpr qint64 kKeptSize = platform::OutputLimits{}.headBytes;
constexpr qint64 kLargeSize = 100 * 1024 * 1024;

// Compiler-like lines, `size` bytes in all.
struct Output {
    QTemporaryDir dir;
    QString file;
    explicit Output(qint64 size)
    {
        file = dir.path() + QStringLiteral("/output.txt");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block;
        for (int i = 0; block.size() < 1024 * 1024; ++i)
            block += "race.pwn(" + QByteArray::number(i) + ") : warning 203: symbol is never used: \"x\"\n";
        block.truncate(1024 * 1024);
        for (qint64 written = 0; written < size; written += block.size())
            f.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
};

const Output &output(qint64 size)
{
    static Output kept(kKeptSize);
    static Output large(kLargeSize);
    return size == kKeptSize ? kept : large;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds to write `size` bytes into memory fresh from the system.
double touchFreshMemory(qint64 size)
{
    const auto start = std::chrono::steady_clock::now();
    void *memory = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        std::abort();
    std::memset(memory, 'x', size_t(size));
    benchmark::DoNotOptimize(memory);
    benchmark::ClobberMemory();
    ::munmap(memory, size_t(size));
    return seconds(start);
}

// Seconds for `cat file | cat > /dev/null`.
double catThroughPipe(qint64 size)
{
    const QByteArray command = "cat '" + QFile::encodeName(output(size).file) + "' | cat > /dev/null";
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {sh, dashC, const_cast<char *>(command.constData()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds(start);
}

// A field of /proc/self/status in bytes.
qint64 statusBytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Peak resident growth of one capture: the high-water mark is reset first.
qint64 captureGrowth(const QStringList &command)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = statusBytes("VmRSS:");
    platform::HeadTailLimiter kept;
    platform::RunCaptured(command, QString(), kept);
    return statusBytes("VmHWM:") - before;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_TouchFreshMemory(benchmark::State &state)
{
    for (auto _ : state)
        touchFreshMemory(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TouchFreshMemory)->Arg(kKeptSize)->Arg(kLargeSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatThroughPipe(benchmark::State &state)
{
    output(state.range(0));
    for (auto _ : state)
        catThroughPipe(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatThroughPipe)->Arg(kKeptSize)->Arg(kLargeSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration touches fresh memory, runs cat and captures, in turn, so that
// the three see the same state of the machine; the counters compare medians.
void BM_CaptureCompilerOutput(benchmark::State &state)
{
    const qint64 size = state.range(0);
    const QStringList command{QStringLiteral("/bin/cat"), output(size).file};
    const QStringList nothing{QStringLiteral("/bin/cat"), QStringLiteral("/dev/null")};
    std::vector<double> capture, touch, cat, start;
    for (auto _ : state) {
        state.PauseTiming();
        touch.push_back(touchFreshMemory(size));
        cat.push_back(catThroughPipe(size));
        {
            platform::HeadTailLimiter none;
            const auto begin = std::chrono::steady_clock::now();
            platform::RunCaptured(nothing, QString(), none);
            start.push_back(seconds(begin));
        }
        state.ResumeTiming();
        platform::HeadTailLimiter kept;
        const auto start = std::chrono::steady_clock::now();
        if (!platform::RunCaptured(command, QString(), kept)
            || kept.head().size() + kept.tail().size() + kept.omitted() != size
            || (size == kKeptSize) != (kept.omitted() == 0))
            state.SkipWithError("capture incomplete");
        capture.push_back(seconds(start));
        benchmark::DoNotOptimize(kept.head().data());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["vs_fresh_memory"] = median(capture) / median(touch);
    // Starting and ending a program costs the same for any output; without it:
    state.counters["output_vs_fresh_memory"] = (median(capture) - median(start)) / median(touch);
    state.counters["speed_vs_cat"] = median(cat) / median(capture);
    state.counters["memory_per_output_byte"] = double(captureGrowth(command)) / double(size);
}
BENCHMARK(BM_CaptureCompilerOutput)->Arg(kKeptSize)->Arg(kLargeSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace
