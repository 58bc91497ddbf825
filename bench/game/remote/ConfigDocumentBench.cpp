// Reading the shipped game document and storing every value it holds, as a start does once the
// download ends. Goal: under 100 us.

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/remote/ORVENConfigs.h"

namespace {

// The document is read from disk once, before the timed loop, so the benchmark measures only
// GetXMlData working on text already in memory.
std::string shippedDocument() {
    // Binary mode keeps line endings untranslated, so the text's size, used for the throughput,
    // matches the file's.
    std::ifstream in(std::string(BR_BENCH_ASSET_DIR) + "/remote/bottlerange.xml", std::ios::binary);
    if (!in) throw std::runtime_error("the shipped game document cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadShippedGameDocument(benchmark::State& state) {
    const std::string text = shippedDocument();
    engine::World world;
    // One component serves all passes, so from the second on GetXMlData runs on an object that has
    // already read this text.
    auto& configs = world.createObject("ORVENConfigs").addComponent<game::ORVENConfigs>();
    for (auto _ : state) {
        const bool whole = configs.GetXMlData(text);
        benchmark::DoNotOptimize(whole);
        benchmark::DoNotOptimize(configs.ShareData.data());
    }
    // Checked after the loop to stay untimed; fewer than two entries reports an error.
    if (configs.ShareData.size() < 2) state.SkipWithError("the document was not read whole");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadShippedGameDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
