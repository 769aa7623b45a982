/*
 * Prepares the Qt side of a benchmark program and hands the command line to Google Benchmark.
 * prepareBenchmarkApplication has to run before the QApplication exists, because the platform
 * variable is read when that object is made; runBenchmarks then initialises, rejects leftover
 * arguments, runs and shuts down.
 */
#include "benchrun.h"

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
// The offscreen platform's notes (popups it cannot raise) would drown the results.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages are dropped; only critical and fatal ones reach stderr.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace

void prepareBenchmarkApplication()
{
    qInstallMessageHandler(quietMessages);
    // A platform already set in the environment is kept; unset or empty means offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // An argument that the library did not take is reported, and the program exits with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
