/*
 * Runs the benchmarks chosen on the command line, then repeats any missing-display skip on stderr,
 * after the report.
 */
#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench/support/Display.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
    // Benchmarks exercise error paths too; keep their log lines off the report.
    engine::log::setConsoleLevel(engine::log::Level::Error);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so anything left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // requireDisplay sets this while benchmarks run, so it means nothing earlier; a skip still
    // exits with 0.
    if (bench::drawingSkipped()) {
        std::fprintf(stderr,
                     "\nThe drawing benchmarks were SKIPPED: there is no display. Run them with\n"
                     "    xvfb-run -a make bench\n");
    }
    return 0;
}
