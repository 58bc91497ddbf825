// Physics query and sync costs on a shooting-gallery scene: bottle-sized cylinders (radius 5 cm,
// 30 cm tall) spread 5 to 25 m in front of a camera, under a level object, with a floor.
//
// Goals: a ray cast through Physics within 1.1x of Bullet's own rayTest on the same world, and
// following 300 tweened colliders within 1.2x of setting the same Bullet transforms by hand.
//   BM_Raycast/N                 Physics::raycast, N bottles (nothing moving)
//   BM_RaycastRawBullet/N        btCollisionWorld::rayTest, closest hit, Bullet's default cast
//   BM_RaycastRawBulletExact/N   the same with Bullet's exact (GJK) cast, for reference
//   BM_RaycastWhileTweening/300  Physics::raycast while all 300 bottles move every frame
//   BM_SyncTweened/N             move N bottles through their transforms, then sync them all
//                                (goal at 1,000: <= 60 us)
//   BM_SyncTweenedRawBullet/N    the same poses written to Bullet directly
//   BM_StepTweened/N             move N bottles, then one fixed step (which syncs them first
//                                and finds the broadphase pairs of what moved)

#include <cmath>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr glm::vec3 kEye{0.0f, 1.5f, 0.0f};
constexpr float kRange = 100.0f;

struct Gallery {
    explicit Gallery(int count) {
        engine::Physics::install(world);
        engine::GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 15});
        floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
        level = &world.createObject("Level");
        level->transform().setPosition({0, 0, 5});
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(-6.0f, 6.0f);
        std::uniform_real_distribution<float> y(0.15f, 3.0f);
        std::uniform_real_distribution<float> z(0.0f, 20.0f);
        for (int i = 0; i < count; ++i) {
            engine::GameObject& b = world.createObject("Bottle", level);
            b.setTag("Bottle");
            b.transform().setLocalPosition({x(rng), y(rng), z(rng)});
            auto& c = b.addComponent<engine::CylinderCollider>();
            c.setRadius(0.05f);
            c.setHeight(0.3f);
            bottles.push_back(&b);
            base.push_back(b.transform().localPosition());
        }
        // Aimed around the middle of the gallery, as a player sweeping the crosshair would.
        std::uniform_real_distribution<float> yaw(-0.3f, 0.3f);
        std::uniform_real_distribution<float> pitch(-0.12f, 0.08f);
        for (int i = 0; i < 1024; ++i)
            directions.push_back({yaw(rng), pitch(rng), 1.0f});
        // A few frames, so that nothing counts as freshly placed any more.
        for (int i = 0; i < 5; ++i)
            world.step(0.02f);
    }

    engine::Physics& physics() { return engine::Physics::of(world); }

    // Where a tween has bottle i at frame f: a bob of up to 30 cm.
    glm::vec3 tweened(std::size_t i, std::size_t frame) const {
        return base[i] +
               glm::vec3(0.0f, 0.3f * std::sin(0.05f * static_cast<float>(frame + i)), 0.0f);
    }

    engine::World world;
    engine::GameObject* level = nullptr;
    std::vector<engine::GameObject*> bottles;
    std::vector<glm::vec3> base;
    std::vector<glm::vec3> directions;
};

void BM_Raycast(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    engine::Physics& physics = g.physics();
    std::size_t i = 0;
    std::int64_t hits = 0;
    const bench::AllocScope allocs;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits +=
            physics.raycast(kEye, g.directions[i++ & 1023], hit, kRange) && hit.tag() == "Bottle";
        benchmark::DoNotOptimize(hit);
    }
    state.counters["bottleHits%"] =
        100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs/ray"] =
        static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(300)->Arg(1000);

void rawRaycast(benchmark::State& state, unsigned flags) {
    Gallery g(static_cast<int>(state.range(0)));
    btDiscreteDynamicsWorld& bt = g.physics().nativeWorld();
    std::size_t i = 0;
    std::int64_t hits = 0;
    const btVector3 from(kEye.x, kEye.y, kEye.z);
    for (auto _ : state) {
        const glm::vec3 d = glm::normalize(g.directions[i++ & 1023]) * kRange;
        const btVector3 to = from + btVector3(d.x, d.y, d.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = flags;
        bt.rayTest(from, to, cb);
        // The floor is the only box; anything else hit is a bottle.
        hits += cb.hasHit() && cb.m_collisionObject->getCollisionShape()->getShapeType() ==
                                   CYLINDER_SHAPE_PROXYTYPE;
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["bottleHits%"] =
        100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaycastRawBullet(benchmark::State& state) {
    rawRaycast(state, 0);
}
BENCHMARK(BM_RaycastRawBullet)->Arg(100)->Arg(300)->Arg(1000);

void BM_RaycastRawBulletExact(benchmark::State& state) {
    rawRaycast(state, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
}
BENCHMARK(BM_RaycastRawBulletExact)->Arg(100)->Arg(300)->Arg(1000);

void BM_RaycastWhileTweening(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    engine::Physics& physics = g.physics();
    // One frame's tween, then rays: every bottle has moved lately, so each query checks them.
    std::size_t frame = 0;
    for (; frame < 3; ++frame) {
        for (std::size_t b = 0; b < g.bottles.size(); ++b) {
            g.bottles[b]->transform().setLocalPosition(g.tweened(b, frame));
        }
        physics.syncTransforms();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(physics.raycast(kEye, g.directions[i++ & 1023], hit, kRange));
    }
}
BENCHMARK(BM_RaycastWhileTweening)->Arg(300);

void BM_SyncTweened(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    engine::Physics& physics = g.physics();
    std::size_t frame = 0;
    const bench::AllocScope allocs;
    for (auto _ : state) {
        for (std::size_t b = 0; b < g.bottles.size(); ++b) {
            g.bottles[b]->transform().setLocalPosition(g.tweened(b, frame));
        }
        physics.syncTransforms();
        ++frame;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SyncTweened)->Arg(300)->Arg(1000);

void BM_StepTweened(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    engine::Physics& physics = g.physics();
    std::size_t frame = 0;
    for (auto _ : state) {
        for (std::size_t b = 0; b < g.bottles.size(); ++b) {
            g.bottles[b]->transform().setLocalPosition(g.tweened(b, frame));
        }
        physics.step(1.0f / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_StepTweened)->Arg(300)->Arg(1000);

void BM_SyncTweenedRawBullet(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    btDiscreteDynamicsWorld& bt = g.physics().nativeWorld();
    // Each bottle's Bullet object, found where the bottle stands, so both versions make the
    // same moves.
    const glm::vec3 levelAt = g.level->transform().position();
    std::vector<btCollisionObject*> objects;
    const btCollisionObjectArray& all = bt.getCollisionObjectArray();
    for (const glm::vec3& at : g.base) {
        const btVector3 p(levelAt.x + at.x, levelAt.y + at.y, levelAt.z + at.z);
        btCollisionObject* best = nullptr;
        for (int k = 0; k < all.size(); ++k) {
            if (best == nullptr || all[k]->getWorldTransform().getOrigin().distance2(p) <
                                       best->getWorldTransform().getOrigin().distance2(p)) {
                best = all[k];
            }
        }
        objects.push_back(best);
    }
    std::size_t frame = 0;
    for (auto _ : state) {
        for (std::size_t b = 0; b < objects.size(); ++b) {
            const glm::vec3 p = levelAt + g.tweened(b, frame);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            objects[b]->setWorldTransform(t);
            bt.updateSingleAabb(objects[b]);
        }
        ++frame;
    }
}
BENCHMARK(BM_SyncTweenedRawBullet)->Arg(300)->Arg(1000);

}  // namespace
