// Bodies under gravity, forces and blasts, added at run time and removed again.

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::ForceMode;
using engine::GameObject;
using engine::RaycastHit;
using engine::Rigidbody;
using physics_test::near;
using physics_test::PhysicsWorld;

using RigidbodyTest = PhysicsWorld;

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

TEST_F(RigidbodyTest, FallsUnderGravityAndStopsWithTime) {
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 10, 0});
    ball.addComponent<engine::SphereCollider>();
    Rigidbody& body = ball.addComponent<Rigidbody>();
    frames(10);
    EXPECT_NEAR(body.velocity().y, -kG * 10 * kDt, 1e-3f);
    // Semi-implicit steps: each one moves by the velocity it ends with.
    EXPECT_NEAR(ball.transform().position().y, 10.0f - kG * kDt * kDt * 55.0f, 1e-3f);

    world.time().timeScale = 0.0f;
    const glm::vec3 frozen = ball.transform().position();
    frames(10);
    EXPECT_EQ(ball.transform().position(), frozen);
    EXPECT_NEAR(body.velocity().y, -kG * 10 * kDt, 1e-3f);

    world.time().timeScale = 1.0f;
    body.setUseGravity(false);
    const float speed = body.velocity().y;
    frames(5);
    EXPECT_NEAR(body.velocity().y, speed, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, for a push of 10 on a mass of 2
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject& o = box("Crate", {0, 0, 0});
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.setMass(2.0f);
        body.setUseGravity(false);
        body.setDrag(0.0f);
        // Turned a quarter about y: its own +z is world +x.
        o.transform().setEulerAngles({0, 90, 0});
        body.addRelativeForce({0, 0, 10}, c.mode);
        frames(1);
        EXPECT_TRUE(near(body.velocity(), {c.expectedSpeed, 0, 0}, 1e-3f))
            << static_cast<int>(c.mode) << ": " << body.velocity().x;
        world.destroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, ForceAtAPointPushesAndSpins) {
    GameObject& crate = box("Crate", {0, 0, 0});  // a unit cube: inertia 1/6 about each axis
    Rigidbody& body = crate.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setAngularDrag(0.0f);
    body.addForceAtPosition({0, 0, 100}, {0.5f, 0, 0});
    frames(1);
    EXPECT_TRUE(near(body.velocity(), {0, 0, 100 * kDt}, 1e-3f));
    // Torque r x F = (0, -50, 0) over one step.
    EXPECT_TRUE(near(body.angularVelocity(), {0, -50 * 6 * kDt, 0}, 1e-2f));
    frames(1);
    EXPECT_GT(crate.transform().position().z, 0.0f);
    EXPECT_GT(crate.transform().eulerAngles().y, 180.0f);  // turned the negative way

    GameObject& other = box("Other", {5, 0, 0});
    Rigidbody& centred = other.addComponent<Rigidbody>();
    centred.setUseGravity(false);
    centred.addForce({0, 0, 100});
    frames(1);
    EXPECT_TRUE(near(centred.angularVelocity(), glm::vec3(0.0f), 1e-5f));
}

TEST_F(RigidbodyTest, ExplosionPushesBodiesAwayAndUp) {
    Rigidbody* near1 = nullptr;
    Rigidbody* near2 = nullptr;
    Rigidbody* far = nullptr;
    for (auto [name, x, slot] :
         {std::tuple{"Left", -1.5f, &near1}, std::tuple{"Right", 3.0f, &near2},
          std::tuple{"Far", 8.0f, &far}}) {
        Rigidbody& b = box(name, {x, 0, 0}).addComponent<Rigidbody>();
        b.setUseGravity(false);
        *slot = &b;
    }
    box("Wall", {0, 0, 3});  // static: found, but nothing to push

    // As a blast does it: every collider in reach, pushed if it has a body.
    std::vector<Collider*> inReach;
    physics.overlapSphere({0, 0, 0}, 5.0f, inReach);
    EXPECT_EQ(inReach.size(), 3u);
    for (Collider* c : inReach) {
        if (Rigidbody* b = c->gameObject().getComponent<Rigidbody>()) {
            b->addExplosionForce(10.0f, {0, 0, 0}, 5.0f, 3.0f, ForceMode::Impulse);
        }
    }
    EXPECT_LT(near1->velocity().x, 0.0f);
    EXPECT_GT(near2->velocity().x, 0.0f);
    EXPECT_GT(near1->velocity().y, 0.0f);  // the upward modifier lifts them
    EXPECT_GT(near2->velocity().y, 0.0f);
    // Closer (1 from the centre to its bounds) is pushed harder than farther (2.5).
    EXPECT_NEAR(glm::length(near1->velocity()), 10.0f * 0.8f, 1e-3f);
    EXPECT_NEAR(glm::length(near2->velocity()), 10.0f * 0.5f, 1e-3f);
    EXPECT_EQ(far->velocity(), glm::vec3(0.0f));

    // Out of reach there is no push; a radius of 0 reaches everywhere at full force.
    far->addExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    EXPECT_EQ(far->velocity(), glm::vec3(0.0f));
    far->addExplosionForce(10.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse);
    EXPECT_TRUE(near(far->velocity(), {10, 0, 0}));
}

TEST_F(RigidbodyTest, BodyAddedAtRunTimeIsThrownAndLands) {
    floor();
    GameObject& bottle = world.createObject("Bottle");
    bottle.setTag("Bottle");
    bottle.transform().setPosition({0, 2, 0});
    auto& shape = bottle.addComponent<engine::CylinderCollider>();
    shape.setRadius(0.05f);
    shape.setHeight(0.3f);
    bottle.setActive(false);
    frames(1);

    // What a thrower does: show the bottle, give it a body, push it up in its own axes.
    bottle.setActive(true);
    Rigidbody& body = bottle.addComponent<Rigidbody>();
    body.addRelativeForce({0, 300, 0});
    EXPECT_EQ(shape.attachedRigidbody(), &body);
    frames(5);
    EXPECT_GT(bottle.transform().position().y, 2.0f);  // still rising
    frames(200);
    EXPECT_NEAR(bottle.transform().position().y, 0.15f, 0.02f);  // resting on the floor

    RaycastHit hit;
    const glm::vec3 at = bottle.transform().position();
    ASSERT_TRUE(physics.raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &bottle);
    EXPECT_EQ(hit.rigidbody.get(), &body);
    EXPECT_EQ(hit.tag(), "Bottle");
}

TEST_F(RigidbodyTest, TransformsMoveKinematicBodiesAndTeleportDynamicOnes) {
    GameObject& platform = box("Platform", {0, 0, 5});
    Rigidbody& kinematic = platform.addComponent<Rigidbody>();
    kinematic.setKinematic(true);
    GameObject& ball = box("Ball", {0, 0, 20});
    Rigidbody& dynamic = ball.addComponent<Rigidbody>();
    dynamic.setUseGravity(false);
    dynamic.setVelocity({0, 0, 1});
    frames(5);
    EXPECT_TRUE(near(platform.transform().position(), {0, 0, 5}));  // no gravity on it

    platform.transform().setPosition({4, 0, 5});
    ball.transform().setPosition({-4, 0, 20});
    frames(1);
    EXPECT_EQ(hitName({4, 0, 0}, {0, 0, 1}), "Platform");
    EXPECT_NEAR(ball.transform().position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(dynamic.velocity().z, 1.0f, 1e-4f);  // a teleport keeps the velocity

    // Turning it dynamic hands it to gravity.
    kinematic.setKinematic(false);
    frames(5);
    EXPECT_LT(platform.transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, SleepingBodyFallsWhenItsSupportGoes) {
    for (const bool moveAway : {false, true}) {
        GameObject& shelf = box("Shelf", {0, -0.5f, 0}, {4, 1, 4});
        GameObject& crate = box("Crate", {0, 0.5f, 0});
        Rigidbody& body = crate.addComponent<Rigidbody>();
        frames(300);  // settles, then sleeps
        ASSERT_TRUE(body.isSleeping()) << moveAway;
        const float restY = crate.transform().position().y;

        if (moveAway) {
            shelf.transform().setPosition({20, -0.5f, 0});  // slid out from under it
        } else {
            shelf.setActive(false);
        }
        frames(10);
        EXPECT_FALSE(body.isSleeping()) << moveAway;
        EXPECT_LT(crate.transform().position().y, restY - 0.05f) << moveAway;
        world.destroyImmediate(shelf);
        world.destroyImmediate(crate);
    }
}

TEST_F(RigidbodyTest, ColliderStaysWhenItsBodyIsRemoved) {
    GameObject& crate = box("Crate", {0, 3, 5});
    Rigidbody& body = crate.addComponent<Rigidbody>();
    body.setVelocity({0, 2, 0});
    frames(1);
    world.destroy(body);
    frames(1);
    const glm::vec3 at = crate.transform().position();
    frames(10);
    EXPECT_EQ(crate.transform().position(), at);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, at.y, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Settings and velocity kept while it is out survive its return.
    crate.setActive(false);
    crate.addComponent<Rigidbody>().setVelocity({0, 0, 3});
    crate.setActive(true);
    EXPECT_NEAR(crate.getComponent<Rigidbody>()->velocity().z, 3.0f, 1e-5f);
}

}  // namespace
