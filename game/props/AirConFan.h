#pragma once
// A fan blade turning about its local z at `speed` degrees per second of game time, stepped
// with the physics so it stands still while paused.

#include "engine/core/Component.h"

namespace game {

class AirConFan : public engine::Component {
public:
    float speed = 0.0f;  // degrees per second

    static void describe(engine::TypeBuilder<AirConFan>& t);

    void onFixedUpdate() override;
};

}  // namespace game
