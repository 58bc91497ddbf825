// Fast small bodies get contacts predicted for them during a step, which Bullet keeps until the
// next one. Removing a body, or something it is about to hit, in between must leave nothing
// that names the removed object (the sanitizer build reports the stale read).

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using physics_test::PhysicsWorld;

struct FastBodyRemoval : PhysicsWorld {
    // A pebble flying along +z; from 20 cm before a wall its third step's motion reaches it
    // before they touch, so Bullet predicts the contact.
    engine::GameObject& pebble(const std::string& name, glm::vec3 at) {
        engine::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::SphereCollider>().setRadius(0.02f);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, 6});  // 12 cm a step
        return o;
    }
};

TEST_F(FastBodyRemoval, APebbleAndTheWallItIsAboutToHitCanGoInTheSameFrame) {
    engine::GameObject& wall = box("Wall", {0, 0, 0.2f}, {2, 2, 0.1f});
    engine::GameObject& a = pebble("A", {0, 0, -0.2f});
    frames(3);
    world.destroy(a);
    world.destroy(wall);
    frames(2);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 0u);
}

}  // namespace
