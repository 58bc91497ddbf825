// What keeping records costs the frame it happens in, on the real store (SQLite in a file, which
// saves before a set returns): a broken bottle (its count and the check of every achievement)
// and a won level (its bests, its counts and the check). Goal: each well under 1 ms, so earning
// a record never costs a frame at 60 per second (16.7 ms).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/rewards/Records.h"

namespace {

struct StoreWorld {
    std::string dir;
    engine::World world;
    StoreWorld() {
        char pattern[] = "/tmp/br-bench-XXXXXX";
        dir = mkdtemp(pattern);
        app::registerAllComponents();
        app::installServices(world, {.prefs = engine::SqlitePrefs::open(dir + "/prefs.sqlite")});
        engine::SceneManager::install(world, BR_BENCH_ASSET_DIR);
        game::records::achievements(world);  // the list is read once per run, not per frame
    }
    ~StoreWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_RecordBottleBroken(benchmark::State& state) {
    StoreWorld s;
    for (auto _ : state)
        game::records::bottleBroken(s.world);
}
BENCHMARK(BM_RecordBottleBroken)->Unit(benchmark::kMicrosecond);

// Every iteration a first clean win of its level: both bests and the clean-win count are written.
void BM_RecordLevelWon(benchmark::State& state) {
    StoreWorld s;
    engine::Prefs& prefs = s.world.services().get<engine::Prefs>();
    for (auto _ : state) {
        state.PauseTiming();
        prefs.deleteKey("besttime1");
        prefs.deleteKey("bestshots1");
        state.ResumeTiming();
        game::records::levelWon(
            s.world, {.level = 1, .shots = 5, .misses = 0, .secondsLeft = 12.0f, .timeLimit = 30});
    }
}
BENCHMARK(BM_RecordLevelWon)->Unit(benchmark::kMicrosecond);

}  // namespace
