// Drawing level 20 as the window does, into a 1280x720 offscreen framebuffer (finished, so the
// rasterising is counted), with extra bottles spread over the range to see how the frame grows
// with what there is to draw. Skipped without a display: run under xvfb-run -a make bench.
//   BM_LevelDraw/N          step and draw level 20 plus N bottles; goal at 1,000: <= 12 ms
//   BM_LevelDrawFullDetail/N  the same with far round shapes drawn at their full segments,
//                           to see what drawing them coarser saves
//   BM_LevelDrawCpu/N       drawFrame alone, the draw calls counted but not handed to the
//                           driver: the engine's own drawing cost; goal at 10,000: <= 3 ms
//   BM_LevelFirstFrame      a level's first frame after it loaded, and (counter) its tenth;
//                           goal: the first within 1.5x of the tenth
// Counter draws: draw calls per frame, the interface's included.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "bench/support/Display.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GameManager.h"
#include "game/level/TimerScript.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Scenes.h"
#include "tests/engine/render/GlTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

struct DrawnLevel {
    engine::World world;
    engine::SceneManager* scenes = nullptr;
    std::unique_ptr<engine::Renderer> renderer;

    // The renderer is made first, as the game's is made before any level.
    DrawnLevel() {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes = &engine::SceneManager::install(
            world, engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR});
        std::string error;
        renderer = engine::Renderer::create(world, error);
        if (!renderer) throw std::runtime_error(error);
        // A few frames of nothing, as the menus before a level draw no meshes.
        for (int i = 0; i < 3; ++i)
            renderer->drawFrame({kWidth, kHeight});
        glFinish();
    }

    void load(int levelNumber) {
        game::GameEnumsManager::currentLevelNumber = levelNumber;
        game::UpgradeManager::carIndex = 0;
        if (!scenes->loadBuildList() || !scenes->loadNow(game::scenes::kLevel))
            throw std::runtime_error("the level scene does not load");
    }

    // Bottles in rows across the range, 1 to 30 m ahead, under the level's own parent.
    void addBottles(int count) {
        game::GameManager* level = game::GameManager::Instance.get();
        if (level == nullptr || level->Levels.empty()) throw std::runtime_error("no level");
        const auto index = static_cast<std::size_t>(game::GameEnumsManager::currentLevelNumber - 1);
        engine::GameObject* parent =
            index < level->Levels.size() ? level->Levels[index].get() : nullptr;
        std::string error;
        engine::GameObject* bottle = scenes->assets().prefab("Bottle", error);
        if (bottle == nullptr) throw std::runtime_error(error);
        const int perRow = 100;
        for (int i = 0; i < count; ++i) {
            const float x = -6.0f + 0.12f * static_cast<float>(i % perRow);
            const float z = 1.0f + 0.3f * static_cast<float>(i / perRow % 100);
            const float y = 0.2f + 0.7f * static_cast<float>(i / (perRow * 100));
            world.instantiate(*bottle, {x, y, z}, glm::identity<glm::quat>(), parent);
        }
    }

    void stretchClocks() {
        if (game::GameManager* level = game::GameManager::Instance.get()) level->levelTime = 1e6f;
        if (game::TimerScript* clock = game::TimerScript::myScript.get()) clock->TimeInSec = 1e6f;
    }

    void frame() {
        stretchClocks();
        world.step(kFrame);
        renderer->drawFrame({kWidth, kHeight});
    }
};

void drawLevel(benchmark::State& state, bool skipDraws, bool levelOfDetail = true) {
    if (!bench::requireDisplay(state)) return;
    render_test::GlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no GL ES 3.0 context: " + gl.error()).c_str());
        return;
    }
    DrawnLevel level;
    level.renderer->setLevelOfDetail(levelOfDetail);
    level.load(20);
    level.addBottles(static_cast<int>(state.range(0)));
    engine::draw_counter::setSkipDraws(skipDraws);
    for (int i = 0; i < 30; ++i)
        level.frame();
    glFinish();
    const std::uint64_t before = engine::draw_counter::count();
    for (auto _ : state) {
        if (skipDraws) {
            // The renderer's own work only: the frame's step is the game's.
            level.renderer->drawFrame({kWidth, kHeight});
        } else {
            level.frame();
        }
        glFinish();
    }
    engine::draw_counter::setSkipDraws(false);
    state.counters["draws"] = static_cast<double>(engine::draw_counter::count() - before) /
                              static_cast<double>(state.iterations());
    if (level.scenes->activeScene() != game::scenes::kLevel) state.SkipWithError("the level ended");
}

void BM_LevelDraw(benchmark::State& state) {
    drawLevel(state, false);
}
BENCHMARK(BM_LevelDraw)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LevelDrawFullDetail(benchmark::State& state) {
    drawLevel(state, false, false);
}
BENCHMARK(BM_LevelDrawFullDetail)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LevelDrawCpu(benchmark::State& state) {
    drawLevel(state, true);
}
BENCHMARK(BM_LevelDrawCpu)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LevelFirstFrame(benchmark::State& state) {
    if (!bench::requireDisplay(state)) return;
    render_test::GlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no GL ES 3.0 context: " + gl.error()).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto timed = [](DrawnLevel& level) {
        const Clock::time_point start = Clock::now();
        level.frame();
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double tenths = 0.0;
    for (auto _ : state) {
        DrawnLevel level;
        level.load(20);
        const double first = timed(level);
        for (int i = 2; i < 10; ++i)
            level.frame();
        tenths += timed(level);
        state.SetIterationTime(first);
    }
    state.counters["tenth_ms"] = 1000.0 * tenths / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
