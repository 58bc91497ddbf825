/*
 * Slides its own object between two local x values by letting the end of each tween call the
 * method for the opposite slide. A full cycle takes twice the delay plus the slide time: with
 * delayVal 0.5 it is 2 × 1.5 = 3 s.
 */
#include "game/props/DoorsDrag.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void DoorsDrag::describe(engine::TypeBuilder<DoorsDrag>& t) {
    t.field("Doors", &DoorsDrag::Doors);
    t.field("X1_Val", &DoorsDrag::X1_Val);
    t.field("X2_Val", &DoorsDrag::X2_Val);
    t.field("delayVal", &DoorsDrag::delayVal);
    t.method("MoveRight", &DoorsDrag::MoveRight);
    t.method("MoveLeft", &DoorsDrag::MoveLeft);
}

void DoorsDrag::onStart() {
    // Set before MoveRight, which reads it through slide; a value filled in through the described
    // field is replaced here.
    Doors = &gameObject();
    MoveRight();
}

void DoorsDrag::MoveRight() {
    slide(X1_Val, "MoveLeft");
}

void DoorsDrag::MoveLeft() {
    slide(X2_Val, "MoveRight");
}

void DoorsDrag::slide(float x, const char* next) {
    engine::GameObject* doors = Doors.get();
    // Ends the loop, as no tween means no completion call.
    if (doors == nullptr) return;
    engine::Tweens* tweens = propTweens(*this, "DoorsDrag");
    if (tweens == nullptr) return;
    tweens->moveTo(*doors, {{"x", x},
                            {"time", 1.0f},
                            {"delay", delayVal},
                            {"easetype", "linear"},
                            {"islocal", true},
                            {"oncomplete", next},
                            {"oncompletetarget", &gameObject()}});
}

}  // namespace game
