#pragma once
// A prop drifting between random points of the square ±range in world x and z (y 0): placed on
// the first one when it starts, it then moves at `speed` towards each in turn and picks the
// next when closer than 0.5.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class RandomMovement : public engine::Component {
public:
    glm::vec3 dest{0.0f};  // world position in metres it moves towards
    float range = 1.0f;    // metres either side of the origin in x and z a destination may lie
    float speed = 0.0f;    // metres per second

    static constexpr float kReached = 0.5f;

    static void describe(engine::TypeBuilder<RandomMovement>& t);

    void onStart() override;
    void onUpdate() override;

private:
    glm::vec3 pick();
};

}  // namespace game
