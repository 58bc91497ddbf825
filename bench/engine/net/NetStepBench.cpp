// The main loop's share of network work: one Net::step with four picture downloads in flight
// from a server on the loopback interface that sends each 2 MiB picture in 16 KiB pieces (its
// length announced, as a static server does). Reported: the mean step, the slowest step seen
// (max_step_us, wall clock; max_step_work_us, this thread's processor time) and how many steps
// worked over 2 ms (steps_over_2ms); the time is the step's processor time. Goal: no step over
// 2 ms of work.

#include <httplib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/net/Net.h"

namespace {

constexpr std::size_t kPictureBytes = std::size_t{2} << 20;
constexpr std::size_t kPieceBytes = std::size_t{16} << 10;

// The processor time this thread has used: what a step costs the main loop, without the time
// the system gave to other threads (the server's, here) meanwhile.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// With `paced`, one step per frame of a 60 Hz loop, as the game does: each step then finds a
// frame's worth of bytes waiting. Without, steps as fast as they go.
void netSteps(benchmark::State& state, bool paced) {
    constexpr auto kFrame = std::chrono::microseconds(16667);
    httplib::Server server;
    server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kPictureBytes, "image/png",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     const std::string piece(
                                         std::min(kPieceBytes, kPictureBytes - offset), 'p');
                                     sink.write(piece.data(), piece.size());
                                     std::this_thread::sleep_for(std::chrono::microseconds(200));
                                     return true;
                                 });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/picture.png";

    {
        engine::World world;
        engine::Net net(world, engine::NetMode::Network);
        engine::DownloadLimits limits;
        limits.maxBytes = std::size_t{8} << 20;
        std::array<std::shared_ptr<engine::Download>, 4> inFlight;
        for (auto& d : inFlight)
            d = net.fetch(address, limits);
        double slowest = 0.0;      // wall clock, preemption included
        double slowestWork = 0.0;  // this thread's processor time
        std::int64_t finished = 0;
        std::int64_t over2ms = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMicroseconds();
            net.step();
            const double work = threadCpuMicroseconds() - cpuStart;
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            slowestWork = std::max(slowestWork, work);
            if (work > 2000.0) ++over2ms;
            state.SetIterationTime(work / 1e6);
            if (paced) std::this_thread::sleep_for(kFrame);
            // A finished picture is replaced at once, so four stay in flight.
            for (auto& d : inFlight) {
                if (!d->isDone()) continue;
                if (!d->ok()) state.SkipWithError(d->error().c_str());
                ++finished;
                d = net.fetch(address, limits);
            }
        }
        state.counters["max_step_us"] = slowest;
        state.counters["max_step_work_us"] = slowestWork;
        state.counters["steps_over_2ms"] = static_cast<double>(over2ms);
        state.counters["pictures"] = static_cast<double>(finished);
    }
    server.stop();
    serving.join();
}
void BM_NetStepFourPicturesInFlight(benchmark::State& state) {
    netSteps(state, false);
}
void BM_NetStepFourPicturesInFlightEachFrame(benchmark::State& state) {
    netSteps(state, true);
}
BENCHMARK(BM_NetStepFourPicturesInFlight)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(BM_NetStepFourPicturesInFlightEachFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300);

}  // namespace
