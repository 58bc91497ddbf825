/*
 * Wanders a prop between random points: onStart jumps to the first, and onUpdate steps towards
 * dest and replaces it on arrival.
 */
#include "game/props/RandomMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void RandomMovement::describe(engine::TypeBuilder<RandomMovement>& t) {
    t.field("dest", &RandomMovement::dest);
    t.field("range", &RandomMovement::range);
    t.field("speed", &RandomMovement::speed);
}

void RandomMovement::onStart() {
    dest = pick();
    transform().setPosition(dest);
}

void RandomMovement::onUpdate() {
    engine::Transform& self = transform();
    const glm::vec3 position = self.position();
    const glm::vec3 toDest = dest - position;
    const float distance = glm::length(toDest);
    const float step = speed * world().time().deltaTime;
    // A step that would reach or pass dest lands on it, so nothing overshoots. The zero test
    // avoids dividing by zero even with a negative speed. At speed 2 and 0.1 s the step is 0.2, a
    // twentieth of a distance of 4.
    const glm::vec3 moved =
        (distance <= step || distance == 0.0f) ? dest : position + toDest * (step / distance);
    self.setPosition(moved);
    if (glm::length(dest - moved) < kReached) dest = pick();
}

glm::vec3 RandomMovement::pick() {
    engine::Random& random = world().random();
    return {random.range(-range, range), 0.0f, random.range(-range, range)};
}

}  // namespace game
