/*
 * Adds speed times the physics step's deltaTime to the z angle; 90 with 0.02 s steps gives 1.8
 * degrees.
 */
#include "game/props/AirConFan.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void AirConFan::describe(engine::TypeBuilder<AirConFan>& t) {
    t.field("speed", &AirConFan::speed);
}

void AirConFan::onFixedUpdate() {
    transform().rotate({0.0f, 0.0f, speed * world().time().deltaTime});
}

}  // namespace game
