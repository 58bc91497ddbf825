/*
 * Wanders by easing towards a random target each frame and choosing another once close. Both
 * position and rotation cover a share of what remains, so movement is quick at first and slows
 * near the target.
 */
#include "game/props/FlyScript.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void FlyScript::describe(engine::TypeBuilder<FlyScript>& t) {
    t.field("speed", &FlyScript::speed);
    t.field("rotateSpeed", &FlyScript::rotateSpeed);
    t.field("newPosition", &FlyScript::newPosition);
}

void FlyScript::onStart() {
    pickTarget();
}

void FlyScript::onUpdate() {
    engine::Transform& self = transform();
    glm::vec3 position = self.position();
    // Compares x and y only, and runs before the move so that a new target takes effect in the
    // same frame.
    if (glm::length(glm::vec2(position) - glm::vec2(newPosition)) < kReached) pickTarget();

    const float dt = world().time().deltaTime;
    // At 0.02 s and speed 1.5 this is 0.03 of the remaining way. The upper limit keeps a long
    // frame from overshooting the target.
    const float move = std::clamp(dt * speed, 0.0f, 1.0f);
    position += (newPosition - position) * move;
    self.setPosition(position);

    // Heading measured from +y towards +x, so the turn is about -z.
    const float heading = std::atan2(newPosition.x - position.x, newPosition.y - position.y);
    // A target straight along +x gives 90 degrees, which about -z carries +y onto +x.
    const glm::quat facing = glm::angleAxis(heading, glm::vec3(0.0f, 0.0f, -1.0f));
    const float turn = std::clamp(dt * rotateSpeed, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), facing, turn));
}

void FlyScript::pickTarget() {
    engine::Random& random = world().random();
    newPosition = {random.range(-kHalfSide, kHalfSide), random.range(-kHalfSide, kHalfSide), 0.0f};
}

}  // namespace game
