// The shipped player rig: whichever gun the level is played with, it shows 0.5 s into the level
// and a shot at a bottle under the crosshair breaks it; the broken copy, the shell and the miss
// sound then clean up after themselves.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetLibrary.h"
#include "game/weapon/playercontroller.h"
#include "tests/game/weapon/WeaponTestSupport.h"
#include "tests/support/Assets.h"

namespace {

using game::GameManager;

// Where the body rests on the range's floor, its eye 1.5 m above.
constexpr float kFeet = 0.0f;

struct ShippedRig : weapon_test::WeaponWorld {
    engine::AssetLibrary assets{world, test_support::gameAssets()};

    ShippedRig() { app::registerAllComponents(); }

    engine::GameObject& spawn(const std::string& prefab, glm::vec3 at) {
        std::string error;
        engine::GameObject* t = assets.prefab(prefab, error);
        EXPECT_NE(t, nullptr) << error;
        return world.instantiate(*t, at, glm::quat(1, 0, 0, 0));
    }

    int count(const std::string& name) const {
        int n = 0;
        world.forEachObject([&](engine::GameObject& o) { n += o.name() == name ? 1 : 0; });
        return n;
    }
};

TEST(PlayerRig, EveryGunShowsAndBreaksTheBottleUnderTheCrosshair) {
    for (int gun = 0; gun < 5; ++gun) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        ShippedRig r;
        GameManager::Gun_Present = gun;
        engine::log::Capture log;
        // The body stands on the range's floor, its eye 1.5 m up.
        r.spawn("stage/Range", {0, 0, 0});
        engine::GameObject& rig = r.spawn("PlayerRig", {0, kFeet, 0});
        // The bottle's middle (0.3 up) on the line of sight, 4 m ahead.
        engine::GameObject& bottle = r.spawn("Bottle", {0, 1.2f, 4});
        r.seconds(1.3);  // shown at 0.5 s, ready 0.5 s later

        game::genericShooter* shooter = game::genericShooter::Instance.get();
        ASSERT_NE(shooter, nullptr);
        EXPECT_EQ(shooter->gameObject().name(), "Gun" + std::to_string(gun));
        EXPECT_EQ(game::weaponselector::Instance->currentammo, 3);
        EXPECT_EQ(engine::Camera::main(r.world)->gameObject().name(), "Main Camera");
        for (int other = 0; other < 5; ++other) {
            const auto* o = rig.findDescendant("Gun" + std::to_string(other));
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->activeSelf(), other == gun);
        }

        shooter->fire();
        EXPECT_EQ(r.level.ShotBottlesCount, 1);
        EXPECT_EQ(bottle.transform().localScale(), glm::vec3(0.0f));
        r.step();
        EXPECT_EQ(r.count("BrokenBottle"), 1);
        r.seconds(4.0);  // the broken copy lasts 2.5 s, a shell 3 s from its ejection
        EXPECT_EQ(r.count("BrokenBottle"), 0);
        EXPECT_EQ(r.count("Shell") + r.count("RifleShell") + r.count("ShotgunShell"), 0);
        EXPECT_FALSE(log.contains("", engine::log::Level::Warning)) << log.text();
    }
}

TEST(PlayerRig, AShotGunIndexStopsTheSelectorAndKeepsEveryGunHidden) {
    for (int gun : {5, -1}) {
        SCOPED_TRACE(gun);
        ShippedRig r;
        GameManager::Instance.reset();
        GameManager::Gun_Present = gun;
        engine::log::Capture log;
        r.spawn("stage/Range", {0, 0, 0});
        engine::GameObject& rig = r.spawn("PlayerRig", {0, kFeet, 0});
        r.seconds(1.0);
        EXPECT_TRUE(log.contains("gun " + std::to_string(gun) + " is not one of the 5",
                                 engine::log::Level::Error));
        for (int other = 0; other < 5; ++other) {
            EXPECT_FALSE(rig.findDescendant("Gun" + std::to_string(other))->activeSelf());
        }
        EXPECT_EQ(game::genericShooter::Instance.get(), nullptr);
    }
}

TEST(PlayerRig, WalkingBobsTheViewAndTheGunAndStandingStillPutsThemBackAtRest) {
    ShippedRig r;
    GameManager::Gun_Present = 0;
    engine::log::Capture log;
    // Open ground: the range's counter would stop the walk.
    engine::GameObject& ground = r.world.createObject("Ground");
    ground.transform().setPosition({0, -0.05f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({40, 0.1f, 40});
    engine::GameObject& rig = r.spawn("PlayerRig", {0, kFeet, 0});
    r.seconds(1.3);  // past the earliest jump, too
    auto* body = rig.getComponent<game::playercontroller>();
    ASSERT_NE(body, nullptr);
    engine::Animator* head = body->headanimator.get();
    engine::Animator* gun = body->weaponanimator.get();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(gun, nullptr);
    engine::GameObject& eye = *engine::Camera::main(r.world)->gameObject().parent();
    const auto atRest = [&](const char* when) {
        SCOPED_TRACE(when);
        for (engine::Animator* a : {head, gun}) {
            // Exactly the authored pose: the level's aim must not move by a hair.
            EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f));
            EXPECT_EQ(a->transform().localRotation(), glm::quat(1, 0, 0, 0));
        }
        EXPECT_EQ(head->currentClip(), "head_idle");
        EXPECT_EQ(gun->currentClip(), "weapon_idle");
    };
    atRest("before walking");
    EXPECT_EQ(eye.transform().position(), glm::vec3(0, 1.5f, 0));

    r.input.feedKey("W", true);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        r.step();
        lowest = std::min(lowest, head->transform().localPosition().y);
    }
    EXPECT_GT(head->getFloat("speed"), 3.0f);
    EXPECT_TRUE(head->getBool("grounded"));
    EXPECT_EQ(head->currentClip(), "head_walk");
    EXPECT_EQ(gun->currentClip(), "weapon_walk");
    EXPECT_TRUE(head->gameObject().getComponent<engine::Animation>()->isPlaying("head_walk"));
    EXPECT_LT(lowest, -0.02f) << "the view dips at the footfalls";

    r.input.feedKey("Space", true);
    r.step(2);
    EXPECT_TRUE(gun->getBool("jump"));
    EXPECT_EQ(gun->currentClip(), "weapon_jump");
    r.input.feedKey("Space", false);
    r.input.feedKey("W", false);
    r.seconds(0.5);
    EXPECT_FALSE(gun->getBool("jump")) << "landed";

    r.seconds(2.0);
    EXPECT_LT(head->getFloat("speed"), 0.5f);
    atRest("after standing still");
    EXPECT_FALSE(log.contains("", engine::log::Level::Warning)) << log.text();
}

TEST(PlayerRig, TheMissSoundGoesWhenItHasPlayed) {
    ShippedRig r;
    r.spawn("MissSound", {0, 0, 0});
    r.step(2);
    EXPECT_EQ(r.count("MissSound"), 1);
    r.seconds(0.5);
    EXPECT_EQ(r.count("MissSound"), 0);
}

}  // namespace
