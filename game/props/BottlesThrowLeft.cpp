/*
 * Throws its bottles to the thrower's left on a repeating timed call. It supplies only the two
 * forces and its own list and counter; throwNextBottle picks the bottle, advances currValue and
 * ends the timer.
 */
#include "game/props/BottlesThrowLeft.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/props/BottleThrow.h"

namespace game {

void BottlesThrowLeft::describe(engine::TypeBuilder<BottlesThrowLeft>& t) {
    t.field("_Bottes", &BottlesThrowLeft::_Bottes);
    t.field("Thrust", &BottlesThrowLeft::Thrust);
    t.field("LeftForce", &BottlesThrowLeft::LeftForce);
    t.field("CurrentBottle", &BottlesThrowLeft::CurrentBottle);
    t.field("currValue", &BottlesThrowLeft::currValue);
    t.method("JumpOver", &BottlesThrowLeft::JumpOver);
}

void BottlesThrowLeft::onStart() {
    currValue = 0;
    // The name must stay "JumpOver", because throwNextBottle cancels the timer by that string.
    invokeRepeating("JumpOver", kFirstThrow, kInterval);
}

void BottlesThrowLeft::JumpOver() {
    const engine::Transform& self = transform();
    throwNextBottle(
        *this, {_Bottes, CurrentBottle, currValue, self.up() * Thrust, -self.right() * LeftForce});
}

}  // namespace game
