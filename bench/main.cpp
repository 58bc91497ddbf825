#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    // Benchmarks exercise error paths too; keep their log lines off the report.
    engine::log::setConsoleLevel(engine::log::Level::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
