#pragma once
// What every benchmark program does around its own set-up.

// The offscreen platform unless one is chosen, and Qt's notes kept out of the
// results; before the QApplication is made.
void prepareBenchmarkApplication();

// Runs the benchmarks the command line picks; the program's exit code.
int runBenchmarks(int &argc, char **argv);
