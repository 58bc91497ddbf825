#pragma once
// A barricade that swings between two world rotations: it holds EndPos for 5 s, turns back to
// Init_Pos, and at once turns on to EndPos again; each turn takes TimmerSpeed seconds.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class BarrigadeRotate : public engine::Component {
public:
    glm::vec3 Init_Pos{0.0f};  // Euler degrees
    glm::vec3 EndPos{0.0f};    // Euler degrees
    float TimmerSpeed = 1.0f;  // seconds per turn

    static constexpr float kHold = 5.0f;

    static void describe(engine::TypeBuilder<BarrigadeRotate>& t);

    void onStart() override;

    // The turn to Init_Pos after the hold; its end starts Move_Left.
    void Move_Right();
    // The turn to EndPos, without a hold; its end starts Move_Right.
    void Move_Left();

private:
    void turn(const glm::vec3& to, float delay, const char* next);
};

}  // namespace game
