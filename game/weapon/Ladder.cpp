/*
 * Tests each frame whether the body's position is inside the box and, while it is, writes the
 * climb flag, the position and both directions into playercontroller::Instance; release() takes
 * the flag back on leaving or on disable.
 */
#include "game/weapon/Ladder.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/weapon/playercontroller.h"

namespace game {

void Ladder::describe(engine::TypeBuilder<Ladder>& t) {
    t.field("size", &Ladder::size);
}

bool Ladder::contains(const glm::vec3& point) const {
    const glm::vec3 local = transform().inverseTransformPoint(point);
    // The default size of 1 x 4 x 0.6 reaches 0.5, 2 and 0.3 from the centre; a point exactly on a
    // face is inside.
    const glm::vec3 half = size * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

void Ladder::onUpdate() {
    playercontroller* body = playercontroller::Instance.get();
    if (body == nullptr) {
        holding_ = false;
        return;
    }
    const glm::vec3 feet = body->transform().position();
    if (!contains(feet)) {
        release();
        return;
    }
    const engine::Transform& t = transform();
    holding_ = true;
    body->climbladder = true;
    // The ladder's middle line at the body's height.
    const glm::vec3 centre = t.position();
    const glm::vec3 up = t.up();
    // With the centre at (0, 2, 0), up (0, 1, 0) and feet at (0.3, 1, 0.1), the dot product is -1
    // and the result (0, 1, 0).
    body->ladderposition = centre + up * glm::dot(feet - centre, up);
    body->ladderforward = t.forward();
    body->climbdirection = up;
}

void Ladder::onDisable() {
    release();
}

void Ladder::release() {
    // A ladder that does not hold the body must leave the flag alone, or it would clear, each
    // frame, what another ladder has just set.
    if (!holding_) return;
    holding_ = false;
    if (playercontroller* body = playercontroller::Instance.get()) body->climbladder = false;
}

}  // namespace game
