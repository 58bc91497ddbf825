#pragma once
// The settings of horizontal look on the player's body. It does nothing by itself: the aim
// camera turns the view; the body switches this off while it climbs a ladder and on again after.

#include "engine/core/Component.h"

namespace game {

class playerrotate : public engine::Component {
public:
    // Degrees per second of yaw per unit of look input, and what it takes aiming or not.
    float sensitivityX = 6.0f;
    float aimSens = 2.0f;
    float normalSens = 6.0f;
    float rotationX = 0.0f;  // yaw, degrees
    float speed = 1.0f;
    float smooth = 0.5f;
    // Yaw limits, degrees.
    float minimumX = -20.0f;
    float maximumX = 20.0f;

    static void describe(engine::TypeBuilder<playerrotate>& t);
};

}  // namespace game
