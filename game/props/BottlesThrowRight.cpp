/*
 * Drives the shared bottle throw from a timer, pushing along the thrower's positive right axis.
 * The forces are worked out afresh at each call, so they follow the thrower's current rotation.
 */
#include "game/props/BottlesThrowRight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/props/BottleThrow.h"

namespace game {

void BottlesThrowRight::describe(engine::TypeBuilder<BottlesThrowRight>& t) {
    t.field("_Bottes", &BottlesThrowRight::_Bottes);
    t.field("Thrust", &BottlesThrowRight::Thrust);
    t.field("RightForce", &BottlesThrowRight::RightForce);
    t.field("CurrentBottle", &BottlesThrowRight::CurrentBottle);
    t.field("currValue", &BottlesThrowRight::currValue);
    t.method("JumpOver", &BottlesThrowRight::JumpOver);
}

void BottlesThrowRight::onStart() {
    // Discards any value set beforehand, so throwing starts at the first bottle. With play
    // uninterrupted, the third one leaves 2 + 2 × 3 = 8 s after the start.
    currValue = 0;
    invokeRepeating("JumpOver", kFirstThrow, kInterval);
}

void BottlesThrowRight::JumpOver() {
    const engine::Transform& self = transform();
    throwNextBottle(
        *this, {_Bottes, CurrentBottle, currValue, self.up() * Thrust, self.right() * RightForce});
}

}  // namespace game
