// The bullet ray: what it hits is pushed and damaged, and its tag decides the rest: a bottle
// vanishes, is replaced by its broken copy (turned by the hit point's coordinates) and counts
// once however many pellets reach it; an untagged hit is a miss; any other tag only takes the
// push. Rope levels take the rope down with its bottle.

#include "game/weapon/raycastfire.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapon/VirusManager.h"
#include "tests/game/weapon/WeaponTestSupport.h"

namespace {

using game::GameManager;

// Counts the damage that reaches its object.
struct DamageLog : engine::Component {
    // One entry for each call, in order, so a test can check both the number of hits and the
    // amount of each.
    std::vector<float> taken;
    void Damage(float amount) { taken.push_back(amount); }
    // Registers the method under the name "Damage", which makes it reachable by name and not only
    // through this type.
    static void describe(engine::TypeBuilder<DamageLog>& t) {
        t.method("Damage", &DamageLog::Damage);
    }
};

// A ray caster at the origin looking along +z, and targets placed in front of it.
struct Range : weapon_test::WeaponWorld {
    // Members are built in declaration order: the muzzle has to exist before the caster is added
    // to it.
    engine::GameObject& muzzle = world.createObject("Muzzle");
    game::raycastfire& ray = muzzle.addComponent<game::raycastfire>();
    // Detached, so it is not among the world's roots and brokenCopies() finds only copies of it.
    engine::GameObject& brokenTemplate = world.createDetached("Broken");

    // With no spread, one ray down the axis is enough to hit a target placed there.
    Range() { ray.inaccuracy = 0.0f; }

    // `at` is the centre of a one-unit cube, so the ray meets its near face half a unit earlier: a
    // target at z = 10 is hit at z = 9.5.
    engine::GameObject& target(const std::string& name, const std::string& tag, glm::vec3 at,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().setSize({1, 1, 1});
        return o;
    }
    engine::GameObject& bottle(glm::vec3 at, engine::GameObject* parent = nullptr) {
        engine::GameObject& b = target("Bottle", "Bottle", at, parent);
        b.addComponent<game::VirusManager>().breakableObj = &brokenTemplate;
        return b;
    }
    // Relies on a copy keeping the template's name and standing at the root of the world; one
    // placed under a parent would not be found.
    std::vector<engine::GameObject*> brokenCopies() const {
        std::vector<engine::GameObject*> out;
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            if (world.root(i).name() == "Broken") out.push_back(&world.root(i));
        }
        return out;
    }
    // A few frames first, so that the targets stand still as they do in play, then a shot.
    void fireNow() {
        step(5);
        ray.fire();
    }
};

// Each row gives a target and the effects expected of one shot. The first row lies out of reach,
// where not even a miss is logged.
TEST(raycastfire, WhatTheRayHitsDecidesByItsTag) {
    const struct {
        const char* name;
        const char* tag;
        float distance;
        bool rigid;
        bool damaged, counted, missLogged, pushed;
    } cases[] = {
        {"nothing within range", "Untagged", 150.0f, false, false, false, false, false},
        {"untagged wall", "Untagged", 10.0f, false, true, false, true, false},
        {"a crate tagged otherwise", "Crate", 10.0f, true, true, false, false, true},
        {"a bottle", "Bottle", 10.0f, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so bottle counts and broken copies start from zero.
        Range r;
        engine::GameObject& t = std::string(c.tag) == "Bottle"
                                    ? r.bottle({0, 0, c.distance})
                                    : r.target("Target", c.tag, {0, 0, c.distance});
        auto& damage = t.addComponent<DamageLog>();
        engine::Rigidbody* body = nullptr;
        if (c.rigid) {
            body = &t.addComponent<engine::Rigidbody>();
            // Otherwise the crate would fall during the five frames that run before the shot.
            body->setUseGravity(false);
        }
        engine::log::Capture log;
        r.fireNow();
        r.step(2);  // a push acts over the next fixed step
        EXPECT_EQ(!damage.taken.empty(), c.damaged);
        // A single entry of 50 shows the default damage and also that the default shot delivers it
        // once.
        if (c.damaged) {
            EXPECT_EQ(damage.taken, std::vector<float>{50.0f});
        }
        EXPECT_EQ(r.level.ShotBottlesCount, c.counted ? 1 : 0);
        EXPECT_EQ(r.brokenCopies().size(), c.counted ? 1u : 0u);
        // The bottle vanishes by being scaled to zero, not by being removed at once, so its
        // transform can still be read here.
        EXPECT_EQ(t.transform().localScale() == glm::vec3(0.0f), c.counted);
        EXPECT_EQ(log.contains("not hit to bottle... Target"), c.missLogged);
        if (body != nullptr) {
            EXPECT_GT(body->velocity().z, 1.0f);
        }
    }
}

// The stand has no collider of its own, so its entry can only have come up from the plate.
TEST(raycastfire, DamageReachesTheHitObjectAndEachAncestorWithAHandler) {
    Range r;
    engine::GameObject& stand = r.world.createObject("Stand");
    auto& standLog = stand.addComponent<DamageLog>();
    engine::GameObject& plate = r.target("Plate", "Target", {0, 0, 5}, &stand);
    auto& plateLog = plate.addComponent<DamageLog>();
    // Differs from the default of 50, so the amounts below prove that this field is used.
    r.ray.damage = 20.0f;
    r.fireNow();
    EXPECT_EQ(plateLog.taken, std::vector<float>{20.0f});
    EXPECT_EQ(standLog.taken, std::vector<float>{20.0f});
}

TEST(raycastfire, TheBrokenCopyStandsAtTheHitPointTurnedByItsCoordinates) {
    Range r;
    // Off the origin with unlike x and y, so swapped or ignored coordinates would show in the
    // copy's rotation.
    r.muzzle.transform().setPosition({10, 90, -5});
    r.bottle({10, 90, 0.5f});  // its near face holds the point (10, 90, 0)
    r.fireNow();
    const auto copies = r.brokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    const engine::Transform& t = copies[0]->transform();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.position(), glm::vec3(10, 90, 0), 1e-3f)));
    const glm::quat want = engine::eulerToQuat({10, 90, 0});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // they agree.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), want)), 1.0f, 1e-4f);
}

TEST(raycastfire, WithoutSpreadEveryRayGoesExactlyAlongTheForwardAxis) {
    Range r;
    // Turned about two axes, so the forward direction is not simply a world axis.
    r.muzzle.transform().setEulerAngles({-12, 35, 0});
    const glm::vec3 ahead = r.muzzle.transform().forward() * 60.0f;
    engine::GameObject& pin = r.world.createObject("Pin");
    pin.setTag("Target");
    pin.transform().setPosition(ahead);
    // At 60 units a radius of 0.002 allows an error of only about 0.00003 radians.
    pin.addComponent<engine::SphereCollider>().setRadius(0.002f);
    auto& hits = pin.addComponent<DamageLog>();
    r.ray.projectilecount = 25;
    r.fireNow();
    EXPECT_EQ(hits.taken.size(), 25u);

    // The same pin is missed by nearly every ray of a spread.
    hits.taken.clear();
    r.ray.inaccuracy = 0.05f;
    // Fired without more frames, since the pin has already settled.
    r.ray.fire();
    // The spread may still send a ray or two of the 25 onto the pin, so zero is not demanded.
    EXPECT_LT(hits.taken.size(), 3u);
}

// Without spread all six rays follow one line to the same bottle, and no frame runs between them
// or before the checks. Counting per ray would give 6.
TEST(raycastfire, APelletBlastBreaksAndCountsABottleOnce) {
    Range r;
    r.bottle({0, 0, 8});
    r.ray.projectilecount = 6;
    r.fireNow();
    EXPECT_EQ(r.level.ShotBottlesCount, 1);
    EXPECT_EQ(r.brokenCopies().size(), 1u);
}

// The rows show that both conditions are needed: the right level with a "Shelf" parent keeps it,
// and so does a "HangRope" on level 15.
TEST(raycastfire, OnRopeLevelsTheRopeAboveABottleGoesWithIt) {
    const struct {
        int level;
        const char* parentName;
        bool ropeRemoved;
    } cases[] = {
        {16, "HangRope", true},
        {17, "HangRope", true},
        {15, "HangRope", false},
        {16, "Shelf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.parentName);
        Range r;
        // A static that outlives each row's world, so every row sets it anew.
        game::GameEnumsManager::currentLevelNumber = c.level;
        engine::GameObject& rope = r.world.createObject(c.parentName);
        r.bottle({0, 0, 6}, &rope);
        r.fireNow();
        EXPECT_EQ(r.level.ShotBottlesCount, 1);
        // Checked right after the shot, while the rope is only marked for removal and the
        // reference still holds.
        EXPECT_EQ(rope.isDestroying(), c.ropeRemoved);
    }
}

// Built with target() instead of bottle(), so it has the tag but no VirusManager to name a broken
// copy.
TEST(raycastfire, ABottleWithoutABrokenCopyStillVanishesAndCounts) {
    Range r;
    engine::GameObject& bare = r.target("Bare", "Bottle", {0, 0, 5});
    engine::log::Capture log;
    r.fireNow();
    EXPECT_EQ(r.level.ShotBottlesCount, 1);
    EXPECT_EQ(bare.transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(log.contains("no VirusManager", engine::log::Level::Warning));
}

}  // namespace
