// The player's body: it walks on the keyboard's axes and is stopped by walls, stands still
// without input, crouches where there is head room, is hurt by long falls, and dies.

#include <string>

#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/weapon/Ladder.h"
#include "game/weapon/playercontroller.h"
#include "game/weapon/playerrotate.h"
#include "tests/game/weapon/WeaponTestSupport.h"

namespace {

using game::playercontroller;

// Builds a small world of a ground slab, a player with a view object as its child, a detached
// object for the dead body and a health label, then checks the body through simulated input. A
// test feeds keys or buttons, advances time in 60 Hz frames, and reads the position, the
// controller's fields or the label. Input stays held until it is fed again as false, so the order
// of feeding and stepping shapes each scenario. Two tests call the health and fall formulas
// directly, without a world.
struct Body : weapon_test::WeaponWorld {
    engine::GameObject& ground = world.createObject("Ground");
    engine::GameObject& player = world.createObject("Player");
    engine::GameObject& view = world.createObject("View", &player);
    engine::GameObject& dead = world.createDetached("Dead");
    engine::Text& label = world.createObject("healthtext").addComponent<engine::Text>();
    playercontroller* body = nullptr;

    explicit Body(glm::vec3 at = {0, 0.1f, 0}) {
        ground.addComponent<engine::BoxCollider>().setSize({40, 0.1f, 40});
        player.transform().setPosition(at);
        auto& capsule = player.addComponent<engine::CharacterController>();
        capsule.setRadius(0.4f);
        capsule.setCenter({0, 1, 0});
        player.addComponent<game::playerrotate>();
        view.transform().setLocalPosition({0, 1.5f, 0});
        body = &player.addComponent<playercontroller>();
        body->mycamera = &view;
        body->Deadplayer = &dead;
        body->healthtext = &label;
        // Runs a frame once the links above are set. It also counts towards the air time of a body
        // that starts high up.
        step();
    }

    // The position is the box's middle and the size its full extent, so a wall at z = 3 that is
    // 0.2 deep has its near face at 2.9.
    engine::GameObject& box(const std::string& name, glm::vec3 at, glm::vec3 size) {
        engine::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }
    // The object's origin is at the soles: at rest it reads about 0.05, the top of the 0.1 m thick
    // ground slab.
    glm::vec3 feet() const { return player.transform().position(); }
};

TEST(PlayerBody, ShownHealthIsAHundredthOfTheHitPointsRoundedHalfToEven) {
    struct Case {
        float hitpoints;
        int shown;
    };
    // Dividing by ten gives 99.5, 98.5, 0.5 and 1.5 for the middle cases, and each tie goes to the
    // even neighbour. A negative value is not clamped to zero.
    for (const Case c : {Case{1000, 100}, {995, 100}, {985, 98}, {5, 0}, {15, 2}, {-40, -4}}) {
        SCOPED_TRACE(c.hitpoints);
        EXPECT_EQ(playercontroller::shownHealth(c.hitpoints), c.shown);
    }
}

TEST(PlayerBody, OnlyALandingAfterMoreThanTheThresholdCosts) {
    struct Case {
        float airTime;
        float cost;
    };
    // The cost covers the whole air time, not the excess over the threshold: 2.5 x 2 x 10 = 50.
    // Exactly 2.0 s is still free.
    for (const Case c : {Case{2.5f, 50.0f}, {1.9f, 0.0f}, {2.0f, 0.0f}, {3.0f, 60.0f}}) {
        SCOPED_TRACE(c.airTime);
        EXPECT_FLOAT_EQ(playercontroller::fallCost(c.airTime, 2.0f, 10.0f), c.cost);
    }
}

TEST(PlayerBody, WithoutInputItStandsStillAndNeverRuns) {
    Body b;
    // Lets the body drop from its start height onto the slab before the rest position is taken.
    b.seconds(1.0);
    const glm::vec3 rest = b.feet();
    b.input.feedButton("Fire2", true);
    b.seconds(2.0);
    EXPECT_NEAR(glm::length(b.feet() - rest), 0.0f, 1e-3f);
    EXPECT_FALSE(b.body->running);
    EXPECT_EQ(b.label.text, "100");
}

TEST(PlayerBody, WalksAlongTheViewAndAWallStopsIt) {
    Body b;
    b.box("Wall", {0, 1, 3}, {10, 2, 0.2f});
    b.seconds(0.5);
    const float startZ = b.feet().z;
    b.input.feedKey("W", true);
    b.seconds(0.5);
    // 4 m/s: about 2 m in half a second.
    EXPECT_NEAR(b.feet().z - startZ, 2.0f, 0.2f);
    // Two more seconds at 4 m/s would carry the body far past the wall.
    b.seconds(2.0);
    // The capsule's radius and skin keep it off the wall's face (z = 2.9).
    EXPECT_NEAR(b.feet().z, 2.9f - 0.4f, 0.1f);
    b.input.feedKey("W", false);

    // Turned a quarter to the right, W walks along +x.
    b.view.transform().setEulerAngles({0, 90, 0});
    const float startX = b.feet().x;
    b.input.feedKey("W", true);
    b.seconds(0.5);
    EXPECT_NEAR(b.feet().x - startX, 2.0f, 0.2f);
}

TEST(PlayerBody, RunsOnlyForwardAndCrouchesWhereThereIsHeadRoom) {
    Body b;
    b.seconds(0.5);
    b.input.feedKey("W", true);
    b.input.feedButton("Fire2", true);
    b.seconds(0.5);
    EXPECT_TRUE(b.body->running);
    EXPECT_FLOAT_EQ(b.body->speed, b.body->runspeed);
    b.input.feedKey("W", false);
    b.input.feedButton("Fire2", false);
    b.seconds(0.2);
    EXPECT_FALSE(b.body->running);

    // One press toggles the crouch: the key is up again during the second in which the view eases
    // down.
    b.input.feedKey("C", true);
    b.step();
    b.input.feedKey("C", false);
    b.seconds(1.0);
    EXPECT_TRUE(b.body->crouching);
    EXPECT_FLOAT_EQ(b.player.getComponent<engine::CharacterController>()->height(), 1.0f);
    EXPECT_NEAR(b.view.transform().localPosition().y, b.body->cameralowposition, 0.05f);

    // A low ceiling over the body keeps it down.
    b.box("Ceiling", b.feet() + glm::vec3(0, 1.6f, 0), {4, 0.1f, 4});
    // This press would stand the body up, but the ceiling's underside is 1.55 m above the feet,
    // which clears just the crouched 1 m capsule.
    b.input.feedKey("C", true);
    b.step();
    b.input.feedKey("C", false);
    b.step();
    EXPECT_TRUE(b.body->crouching);
}

TEST(PlayerBody, AJumpOntoALadderClimbsItAndItHoldsTheBodyWhereItStops) {
    Body b;
    engine::GameObject& ladder = b.world.createObject("Ladder");
    ladder.transform().setPosition({0.3f, 2.0f, 0.0f});
    ladder.addComponent<game::Ladder>().size = {1.2f, 4.0f, 1.2f};
    b.seconds(0.5);
    b.step();
    // Being within the ladder's reach sets this flag, before any jump.
    EXPECT_TRUE(b.body->climbladder);
    b.input.feedKey("Space", true);
    b.step(2);
    b.input.feedKey("Space", false);
    b.input.feedKey("W", true);
    b.seconds(1.0);
    b.input.feedKey("W", false);
    // Up the ladder at 2 m/s, pulled onto its middle line.
    EXPECT_GT(b.feet().y, 1.6f);
    EXPECT_LT(b.feet().y, 2.8f);
    EXPECT_NEAR(b.feet().x, 0.3f, 0.1f);
    const float held = b.feet().y;
    // Without the ladder's hold, a second of free fall at 20 m/s^2 would drop the body 10 m.
    b.seconds(1.0);
    EXPECT_NEAR(b.feet().y, held, 0.05f);

    // Climbing off the top lets go: the body falls back to the ground.
    b.input.feedKey("W", true);
    b.seconds(2.0);
    b.input.feedKey("W", false);
    EXPECT_FALSE(b.body->climbladder);
    b.seconds(2.0);
    EXPECT_NEAR(b.feet().y, 0.05f, 0.1f);
}

TEST(PlayerBody, ALongFallHurtsAndTheHealthRegenerates) {
    // 2.5 s of free fall at 20 m/s^2 is 62.5 m.
    Body b({0, 62.6f, 0});
    // Keeps regeneration from hiding part of the fall's cost.
    b.body->regen = 0.0f;
    // After 2.4 s the body has fallen about 58 m and is still in the air, so nothing has been
    // charged yet.
    b.seconds(2.4);
    EXPECT_FLOAT_EQ(b.body->hitpoints, 1000.0f);
    b.seconds(0.3);
    // At 20 points per second of air time a frame is worth a third of a point, so the tolerance
    // allows landing about six frames early or late.
    EXPECT_NEAR(b.body->hitpoints, 950.0f, 2.0f);
    EXPECT_EQ(b.label.text, "95");
    b.body->regen = 100.0f;
    b.seconds(0.6);
    EXPECT_GE(b.body->hitpoints, 1000.0f);
}

TEST(PlayerBody, AShortFallCostsNothing) {
    Body b({0, 30.0f, 0});  // about 1.7 s in the air
    b.seconds(3.0);
    EXPECT_FLOAT_EQ(b.body->hitpoints, 1000.0f);
    EXPECT_EQ(b.label.text, "100");
}

TEST(PlayerBody, AHitBeyondItsHitPointsKillsItInTheSameFrame) {
    Body b;
    // The handle turns false once the object is destroyed; the plain reference must not be used
    // after that step.
    const engine::Handle<engine::GameObject> player(&b.player);
    b.player.sendMessage("Damage", 3000.0f);
    b.step();
    EXPECT_FALSE(player);
    int spawned = 0;
    b.world.forEachObject([&](engine::GameObject& o) { spawned += o.name() == "Dead" ? 1 : 0; });
    EXPECT_EQ(spawned, 1);
    // The level is lost a second later, on the level's own call.
    EXPECT_TRUE(b.level.isInvoking("LevelFail_M"));
}

}  // namespace
