// Benchmarks run with a QApplication on the offscreen platform. A benchmark program
// with set-up of its own defines main itself, and this one is then not linked in.
#include "benchrun.h"

#include <QApplication>

int main(int argc, char **argv)
{
    prepareBenchmarkApplication();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
