#pragma once
// --stats: how long the frames of a run took and how many draw calls they made, told in one
// line at exit, so anyone can check a machine:
//     bottle-range --scene GamePlay --level 20 --frames 600 --stats

#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

namespace app {

class FrameStats {
public:
    // A frame's work begins (input, step, drawing) and ends; `drawCalls` is the draw
    // counter's total at each (0 where nothing draws).
    void begin(std::uint64_t drawCalls);
    void end(std::uint64_t drawCalls);
    // "stats: N frames, mean X ms, 99th percentile Y ms, Z draw calls per frame".
    void print(std::ostream& out) const;

    std::size_t frames() const { return times_.size(); }

private:
    std::chrono::steady_clock::time_point started_{};
    std::vector<double> times_;  // milliseconds, one per frame
    std::uint64_t drawsAtBegin_ = 0, draws_ = 0;
    bool running_ = false;
};

}  // namespace app
