/*
 * Gathers the wall time and draw calls of frames, each bracketed by a begin and an end, and sums
 * them up in one line. end turns the start time and counter total kept by begin into one stored
 * time and a growing draw sum; print reads these and changes nothing.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

void FrameStats::begin(std::uint64_t drawCalls) {
    drawsAtBegin_ = drawCalls;
    started_ = std::chrono::steady_clock::now();
    running_ = true;
}

void FrameStats::end(std::uint64_t drawCalls) {
    // An end without a begin since the last one is dropped, so it adds neither a time nor draws.
    if (!running_) return;
    running_ = false;
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started_;
    times_.push_back(took.count());
    draws_ += drawCalls - drawsAtBegin_;
}

void FrameStats::print(std::ostream& out) const {
    if (times_.empty()) {
        out << "bottle-range: stats: no frames\n";
        return;
    }
    double sum = 0.0;
    for (double t : times_)
        sum += t;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // The nearest-rank percentile: the time 99 frames in a hundred stay within.
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // The rank counts from 1 and the index from 0: for 150 frames, 148.5 rounds up to 149, which
    // reads sorted[148], the second longest time.
    const double p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    const double draws = static_cast<double>(draws_) / static_cast<double>(times_.size());
    char line[160];
    std::snprintf(line, sizeof line,
                  "bottle-range: stats: %zu frames, mean %.3f ms, 99th percentile %.3f ms, "
                  "%.1f draw calls per frame\n",
                  times_.size(), sum / static_cast<double>(times_.size()), p99, draws);
    out << line;
}

}  // namespace app
