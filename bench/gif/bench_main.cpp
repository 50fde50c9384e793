// The benchmarks run inside a QCoreApplication: window timers are delivered through Qt's
// event machinery and cannot be set without one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench_files.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qf::bench::Files();  // written before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
