#pragma once
// A world with physics installed and helpers to place colliders in it.

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

inline bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Runs a function in onUpdate, so a test can act from inside a frame.
struct OnUpdate : engine::Component {
    std::function<void()> fn;
    void onUpdate() override {
        if (fn) fn();
    }
};

struct PhysicsWorld : ::testing::Test {
    engine::World world;
    engine::Physics& physics = engine::Physics::install(world);

    engine::GameObject& box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size = glm::vec3(1.0f),
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }

    // A large static floor whose top is at y = 0.
    engine::GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    // Frames of one fixed step each.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            world.step(world.time().fixedDeltaTime);
    }

    // The name of what a ray hits, or "" for nothing.
    std::string hitName(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = engine::kMaxRayDistance,
                        engine::LayerMask mask = engine::kAllLayers) {
        engine::RaycastHit hit;
        if (!physics.raycast(origin, direction, hit, maxDistance, mask)) return "";
        return hit.gameObject() != nullptr ? hit.gameObject()->name() : "<gone>";
    }
};

}  // namespace physics_test
