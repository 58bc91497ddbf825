// Drawing the menus as the window does, into a 1280x720 offscreen framebuffer, finished so the
// rasterising is counted. Skipped without a display: run under xvfb-run -a make bench.
//   BM_ScreenDraw/<screen>   step and draw one frame of the screen; counter draws: draw calls
//                            per frame. Goal for the level selection: <= 12 draws.

#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "bench/support/Display.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/state/GameEnums.h"
#include "game/state/Scenes.h"
#include "tests/engine/render/GlTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

// `dailyBonus`: the week's bonus is still to collect, so its popup covers the screen.
void BM_ScreenDraw(benchmark::State& state, std::string scene, bool dailyBonus) {
    if (!bench::requireDisplay(state)) return;
    render_test::GlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no GL ES 3.0 context: " + gl.error()).c_str());
        return;
    }
    app::registerAllComponents();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    if (!dailyBonus) game::GameEnums::DailyRewardDays(7);
    auto& scenes = engine::SceneManager::install(
        world, engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR});
    std::string error;
    auto renderer = engine::Renderer::create(world, error);
    if (!renderer) throw std::runtime_error(error);
    engine::draw_counter::install();
    if (!scenes.loadBuildList() || !scenes.loadNow(scene)) {
        state.SkipWithError(("the scene does not load: " + scene).c_str());
        return;
    }
    // Past the page's entrance, so what is timed is the screen at rest.
    for (int i = 0; i < 120; ++i) {
        world.step(kFrame);
        renderer->drawFrame({kWidth, kHeight});
    }
    glFinish();
    const std::uint64_t before = engine::draw_counter::count();
    for (auto _ : state) {
        world.step(kFrame);
        renderer->drawFrame({kWidth, kHeight});
        glFinish();
    }
    state.counters["draws"] = static_cast<double>(engine::draw_counter::count() - before) /
                              static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ScreenDraw, LevelSelection, std::string(game::scenes::kLevelSelection), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenDraw, LevelSelectionDailyBonus,
                  std::string(game::scenes::kLevelSelection), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenDraw, Menu, std::string(game::scenes::kMenu), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenDraw, GunShop, std::string(game::scenes::kGunShop), false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
