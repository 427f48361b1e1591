#pragma once
// The end of a bench's main: the benchmarks the command line names are run
// (with Google Benchmark's own options) in the application the bench needs.
#include "core/platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <benchmark/benchmark.h>

namespace brivex::bench {

inline void runBenchmarks(int &argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// For the benches that time processes of ours: no GUI in the bench itself.
inline int runInCoreApplication(int &argc, char **argv) {
    QCoreApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}

// For the benches of the program's windows: an application named as the
// program, its message boxes answered by the test mode. `atEnd` frees the
// windows while the application still exists.
template <class AtEnd> int runInProgramApplication(int &argc, char **argv, AtEnd atEnd) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    dlg::setTestMode(true);
    runBenchmarks(argc, argv);
    atEnd();
    return 0;
}

} // namespace brivex::bench
