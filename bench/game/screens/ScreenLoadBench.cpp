// What a player waits for between screens: loading a shipped scene through the scene manager
// (parse of the cached file, build, references, onCreate and onEnable) and its first frame, in
// the world the game runs in. Goals: each screen under 10 ms, the level scene under 50 ms.
// Tearing down the screen before is kept out of the timing. BM_LoadScreen measures a screen
// visited again (its files already parsed); BM_LoadScreenCold the first visit of a run, files
// read and parsed.

#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LoadScreen(benchmark::State& state, const std::string& scene, int level) {
    app::registerAllComponents();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    engine::SceneManager& scenes = engine::SceneManager::install(
        world, engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR});
    if (!scenes.loadBuildList()) {
        state.SkipWithError("no build list");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.unloadSceneObjects();
        world.step(kFrame);  // the end-of-frame deletions
        game::GameEnumsManager::currentLevelNumber = level;
        state.ResumeTiming();
        if (!scenes.loadNow(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        world.step(kFrame);
        state.PauseTiming();
        if (scenes.activeScene() != scene) {
            state.SkipWithError("the scene left at once");
            return;
        }
        state.ResumeTiming();
    }
}

void BM_LoadScreenCold(benchmark::State& state, const std::string& scene, int level) {
    app::registerAllComponents();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        app::installServices(*world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        engine::SceneManager& scenes = engine::SceneManager::install(
            *world, engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR});
        game::GameEnumsManager::currentLevelNumber = level;
        state.ResumeTiming();
        if (!scenes.loadBuildList() || !scenes.loadNow(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        world->step(kFrame);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BM_LoadScreenCold, Menu, std::string(game::scenes::kMenu), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreenCold, LevelSelection, std::string(game::scenes::kLevelSelection), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreenCold, GunShop, std::string(game::scenes::kGunShop), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreenCold, LevelComplete, std::string(game::scenes::kLevelComplete), 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreenCold, LevelFail, std::string(game::scenes::kLevelFail), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreenCold, Level, std::string(game::scenes::kLevel), 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LoadScreen, Menu, std::string(game::scenes::kMenu), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreen, LevelSelection, std::string(game::scenes::kLevelSelection), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreen, GunShop, std::string(game::scenes::kGunShop), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreen, LevelComplete, std::string(game::scenes::kLevelComplete), 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreen, LevelFail, std::string(game::scenes::kLevelFail), 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScreen, Level, std::string(game::scenes::kLevel), 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
