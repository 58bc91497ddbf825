// A bottle carried by a tween is shot where the player sees it: a ray cast later in the same
// frame (the gun fires from late update) meets the collider at the tweened position, also on
// the first frame the tween moves a bottle that had stood still.

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

// Casts a ray across the bottle's lane in late update, after the tween pass.
struct LateShot : engine::Component {
    glm::vec3 origin{0.0f};
    std::string hit;
    void onLateUpdate() override {
        engine::RaycastHit h;
        hit = Physics::of(world()).raycast(origin, {0, 0, 1}, h, 50.0f) && h.gameObject()
                  ? h.gameObject()->name()
                  : "";
    }
    using Physics = engine::Physics;
};

using TweenedCollider = physics_test::PhysicsWorld;

TEST_F(TweenedCollider, ARayLaterInTheFrameSeesTheBottleWhereTheTweenPutIt) {
    engine::Tweens& tweens = engine::Tweens::install(world);
    engine::GameObject& bottle = box("Bottle", {0, 0, 10}, {0.3f, 0.8f, 0.3f});
    frames(10);  // long enough at rest for the physics to treat it as still

    engine::TweenParams p;
    p.time = 1.0f;
    p.ease = engine::Ease::Linear;
    tweens.moveTo(bottle, glm::vec3(4.0f, 0.0f, 10.0f), p);

    auto& shooter = world.createObject("Gun").addComponent<LateShot>();
    frames(1);  // the shooter starts
    for (int frame = 0; frame < 50; ++frame) {
        world.step(world.time().fixedDeltaTime);
        const float x = bottle.transform().position().x;
        // Aim at where the bottle is now, then at where it was a moment ago.
        shooter.origin = {x, 0.0f, 0.0f};
        world.step(0.0f);  // a frame of no time: no tween moves, the late shot aims at x
        ASSERT_EQ(shooter.hit, "Bottle") << "frame " << frame << " x " << x;
        if (x > 0.5f) {
            shooter.origin = {x - 0.4f, 0.0f, 0.0f};
            world.step(0.0f);
            ASSERT_EQ(shooter.hit, "") << "frame " << frame << ": hit the bottle where it was";
        }
    }
}

TEST_F(TweenedCollider, TheFirstTweenedFrameOfAStillBottleIsAlreadySeen) {
    engine::Tweens& tweens = engine::Tweens::install(world);
    engine::GameObject& bottle = box("Bottle", {0, 0, 10}, {0.3f, 0.8f, 0.3f});
    auto& shooter = world.createObject("Gun").addComponent<LateShot>();
    frames(20);

    // A move that jumps most of the way at once: the shot in this very frame must see it.
    engine::TweenParams p;
    p.time = 0.02f;
    p.ease = engine::Ease::Linear;
    tweens.moveTo(bottle, glm::vec3(3.0f, 0.0f, 10.0f), p);
    shooter.origin = {3.0f, 0.0f, 0.0f};
    world.step(0.02f);
    EXPECT_EQ(bottle.transform().position().x, 3.0f);
    EXPECT_EQ(shooter.hit, "Bottle");
}

// Between frame phases the sync is skipped while nothing moves; any move, the bottle's own or
// its rail's, is seen by the next ray.
TEST_F(TweenedCollider, EachRayBetweenMovesInOnePhaseSeesTheLatestPose) {
    engine::GameObject& rail = world.createObject("Rail");
    engine::GameObject& bottle = box("Bottle", {0, 0, 10}, {0.3f, 0.8f, 0.3f});
    bottle.setParent(&rail, true);
    auto hitsAt = [&](float x) { return physics.raycast({x, 0, 0}, {0, 0, 1}, 50.0f); };
    // Moving every frame, as a tween does.
    for (int frame = 0; frame < 3; ++frame) {
        bottle.transform().setLocalPosition({0.01f * static_cast<float>(frame), 0, 10});
        world.step(world.time().fixedDeltaTime);
    }
    struct Move {
        const char* what;
        engine::GameObject* object;
        glm::vec3 local;
        float x;  // where the bottle stands afterwards
    };
    const Move moves[] = {
        {"the bottle slides", &bottle, {2, 0, 10}, 2},
        {"the rail carries it", &rail, {3, 0, 0}, 5},
        {"both at once", &bottle, {-1, 0, 10}, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.object->transform().setLocalPosition(m.local);
        EXPECT_TRUE(hitsAt(m.x));
        EXPECT_TRUE(hitsAt(m.x)) << "a second ray with nothing moved in between";
        EXPECT_FALSE(hitsAt(m.x - 1.0f));
    }
}

}  // namespace
