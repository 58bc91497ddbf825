// One frame of a level as a player sees it, headless: the player rig with its five guns, the
// controls page with its counters and clock, physics, tweens and the UI pass.
// BM_LevelFrame: level 1 with its bottles raised to 30; goal under 0.3 ms of CPU, about 2% of a
// 60 fps frame. BM_HeaviestLevelFrame: level 20, where every kind of prop moves at once; goal
// under 0.5 ms. BM_WalkingLevelFrame: level 1 while the player's body walks from side to side on
// the keyboard, its capsule sliding along the counter; goal under 0.3 ms.

#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GameManager.h"
#include "game/level/TimerScript.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBottles = 30;

struct LevelWorld {
    engine::World world;
    engine::SceneManager* scenes = nullptr;

    LevelWorld(int levelNumber, bool raiseBottles) {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes = &engine::SceneManager::install(
            world, engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR});
        game::GameEnumsManager::currentLevelNumber = levelNumber;
        game::UpgradeManager::carIndex = 0;
        if (!scenes->loadBuildList() || !scenes->loadNow(game::scenes::kLevel))
            throw std::runtime_error("the level scene does not load");
        if (raiseBottles) addBottles();
        // The clocks must not end the level while it is measured.
        for (int i = 0; i < 60; ++i) {
            stretchClocks();
            world.step(kFrame);
        }
        if (scenes->activeScene() != game::scenes::kLevel)
            throw std::runtime_error("the level ended");
    }

    void addBottles() {
        game::GameManager* level = game::GameManager::Instance.get();
        if (level == nullptr || level->Levels.empty() || !level->Levels[0])
            throw std::runtime_error("no level controller");
        engine::GameObject& parent = *level->Levels[0];
        int have = 0;
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            have += parent.child(i).tag() == "Bottle";
        std::string error;
        engine::GameObject* bottle = scenes->assets().prefab("Bottle", error);
        if (bottle == nullptr) throw std::runtime_error(error);
        for (int i = have; i < kBottles; ++i) {
            const float x = -2.4f + 0.34f * static_cast<float>(i % 15);
            const float z = 7.0f + 1.5f * static_cast<float>(i / 15);
            world.instantiate(*bottle, {x, 0.9f, z}, glm::identity<glm::quat>(), &parent);
        }
    }

    void stretchClocks() {
        if (game::GameManager* level = game::GameManager::Instance.get()) level->levelTime = 1e6f;
        if (game::TimerScript* clock = game::TimerScript::myScript.get()) clock->TimeInSec = 1e6f;
    }
};

void runFrames(benchmark::State& state, LevelWorld& level) {
    for (auto _ : state) {
        level.stretchClocks();
        level.world.step(kFrame);
    }
    if (level.scenes->activeScene() != game::scenes::kLevel) state.SkipWithError("the level ended");
}

void BM_LevelFrame(benchmark::State& state) {
    LevelWorld level(1, true);
    runFrames(state, level);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_HeaviestLevelFrame(benchmark::State& state) {
    LevelWorld level(20, false);
    runFrames(state, level);
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_WalkingLevelFrame(benchmark::State& state) {
    LevelWorld level(1, true);
    engine::Input& input = engine::Input::of(level.world);
    input.feedKey("W", true);
    int frame = 0;
    for (auto _ : state) {
        // Half a second each way along the counter, pressed against it.
        if (frame % 60 == 0) {
            const bool right = (frame / 60) % 2 == 0;
            input.feedKey(right ? "A" : "D", false);
            input.feedKey(right ? "D" : "A", true);
        }
        ++frame;
        level.stretchClocks();
        level.world.step(kFrame);
    }
    if (level.scenes->activeScene() != game::scenes::kLevel) state.SkipWithError("the level ended");
}
BENCHMARK(BM_WalkingLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
