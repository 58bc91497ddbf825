// One shot of the gun's ray caster on a shooting gallery built from the shipped bottle prefab
// (bottles 3 to 20 m ahead, a floor, a level object), with physics and silent audio as in play.
//
// Goal: one shot that breaks a bottle (the ray cast, the hit and the spawn of the broken copy
// with its pieces, bodies and sound) under 50 microseconds.
//   BM_ShotBreaksBottle/N   a bottle under the crosshair among N, broken and replaced
//   BM_ShotMisses/N         a ray past every bottle into the far wall
//   BM_ShotgunBreaksBottle  six pellets at one bottle: one break, the rest through the gap

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "bench/support/AllocCounter.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/AssetLibrary.h"
#include "game/level/GameManager.h"
#include "game/weapon/raycastfire.h"

namespace {

constexpr glm::vec3 kEye{0.0f, 1.5f, 0.0f};

struct Gallery {
    explicit Gallery(int bottleCount) {
        app::registerAllComponents();
        engine::Physics::install(world);
        engine::Audio::install(world, engine::AudioBackend::Silent);
        level = &world.createDetached("Level").addComponent<game::GameManager>();
        game::GameManager::Instance = level;

        engine::GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 12});
        floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
        engine::GameObject& wall = world.createObject("Wall");
        wall.transform().setPosition({0, 2, 30});
        wall.addComponent<engine::BoxCollider>().setSize({40, 6, 1});

        std::string error;
        engine::GameObject* bottle = assets.prefab("Bottle", error);
        engine::GameObject& stage = world.createObject("Level1");
        // Rows of bottles, off the line of sight but for the one being shot.
        for (int i = 0; i < bottleCount; ++i) {
            const float x = -4.0f + 0.5f * static_cast<float>(i % 17);
            const float z = 3.0f + 1.0f * static_cast<float>(i / 17 % 17);
            const float y = 0.8f + 0.7f * static_cast<float>(i / 289);
            bottles.push_back(&world.instantiate(*bottle, {x < -0.2f || x > 0.2f ? x : 4.5f, y, z},
                                                 glm::quat(1, 0, 0, 0), &stage));
        }
        target = &world.instantiate(*bottle, {0, 1.2f, 6}, glm::quat(1, 0, 0, 0), &stage);
        engine::GameObject& muzzle = world.createObject("Rayfirer");
        muzzle.transform().setPosition(kEye);
        ray = &muzzle.addComponent<game::raycastfire>();
        ray->inaccuracy = 0.0f;
        settle();
    }
    ~Gallery() { game::GameManager::Instance.reset(); }

    // A few frames: the broken copies of the last shot go, and nothing counts as just placed.
    void settle() {
        for (int i = 0; i < 4; ++i)
            world.step(1.0f / 60.0f);
    }

    // Puts the bottle back and clears away its broken copy, outside the timing.
    void restore() {
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            if (world.root(i).name() == "BrokenBottle") world.destroy(world.root(i));
        }
        target->transform().setLocalScale(glm::vec3(1.0f));
        settle();
    }

    engine::World world;
    engine::AssetLibrary assets{world,
                                engine::AssetFolders{BR_BENCH_ASSET_DIR, BR_BENCH_BUILT_ASSET_DIR}};
    game::GameManager* level = nullptr;
    std::vector<engine::GameObject*> bottles;
    engine::GameObject* target = nullptr;
    game::raycastfire* ray = nullptr;
};

void breakShots(benchmark::State& state, int bottles, int pellets) {
    Gallery g(bottles);
    g.ray->projectilecount = pellets;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const bench::AllocScope allocs;
        g.ray->fire();
        allocations += allocs.count();
        state.PauseTiming();
        g.restore();
        state.ResumeTiming();
    }
    state.counters["breaks/shot"] =
        static_cast<double>(g.level->ShotBottlesCount) / static_cast<double>(state.iterations());
    state.counters["allocs/shot"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_ShotBreaksBottle(benchmark::State& state) {
    breakShots(state, static_cast<int>(state.range(0)), 1);
}
BENCHMARK(BM_ShotBreaksBottle)->Arg(50)->Arg(300);

void BM_ShotgunBreaksBottle(benchmark::State& state) {
    breakShots(state, 50, 6);
}
BENCHMARK(BM_ShotgunBreaksBottle);

void BM_ShotMisses(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    g.ray->transform().setEulerAngles({-20, 0, 0});  // over the bottles, into the wall
    for (auto _ : state)
        g.ray->fire();
    state.counters["breaks/shot"] =
        static_cast<double>(g.level->ShotBottlesCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShotMisses)->Arg(50)->Arg(300);

}  // namespace
