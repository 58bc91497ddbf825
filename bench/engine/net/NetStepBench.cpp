// The main loop's share of network work: one Net::step with four picture downloads in flight
// from a server on the loopback interface that sends each 2 MiB picture in 16 KiB pieces.
// Reported: the mean step, and the slowest step seen (max_step_us). Goal: no step over 2 ms.

#include <httplib.h>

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

void BM_NetStepFourPicturesInFlight(benchmark::State& state) {
    httplib::Server server;
    server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(kPieceBytes, 'p');
            for (std::size_t sent = 0; sent < kPictureBytes && sink.is_writable();
                 sent += piece.size()) {
                sink.write(piece.data(), piece.size());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            sink.done();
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
        double slowest = 0.0;
        std::int64_t finished = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            net.step();
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            // A finished picture is replaced at once, so four stay in flight.
            for (auto& d : inFlight) {
                if (!d->isDone()) continue;
                if (!d->ok()) state.SkipWithError(d->error().c_str());
                ++finished;
                d = net.fetch(address, limits);
            }
        }
        state.counters["max_step_us"] = slowest;
        state.counters["pictures"] = static_cast<double>(finished);
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_NetStepFourPicturesInFlight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
