#pragma once
// A fly wandering in the world x-y plane: it eases towards a random point of the square
// [-5, 5] × [-5, 5] (z 0), turning its head that way, and picks the next point when it comes
// within 1 unit of it.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class FlyScript : public engine::Component {
public:
    float speed = 1.5f;           // share of the way covered per second
    float rotateSpeed = 5.0f;     // share of the turn made per second
    glm::vec3 newPosition{0.0f};  // world position in metres it flies towards

    static constexpr float kHalfSide = 5.0f;
    static constexpr float kReached = 1.0f;

    static void describe(engine::TypeBuilder<FlyScript>& t);

    void onStart() override;
    void onUpdate() override;

private:
    void pickTarget();
};

}  // namespace game
