#pragma once
// Drawing benchmarks need a display (xvfb-run -a make bench gives one). Without it they skip,
// and the run ends by saying so, rather than leaving a skipped line to be found in the report.

#include <cstdlib>

#include <benchmark/benchmark.h>

namespace bench {

inline bool& drawingSkipped() {
    static bool skipped = false;
    return skipped;
}

// False (and the benchmark skipped) when there is no display.
inline bool requireDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return true;
    drawingSkipped() = true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

}  // namespace bench
