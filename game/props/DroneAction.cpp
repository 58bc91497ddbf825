/*
 * Keeps a drone bobbing with two tweened legs that start each other by name, entered through
 * UpMove. There is no pause between legs, so a full cycle takes 10 s.
 */
#include "game/props/DroneAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void DroneAction::describe(engine::TypeBuilder<DroneAction>& t) {
    t.method("UpMove", &DroneAction::UpMove);
    t.method("DownMove", &DroneAction::DownMove);
}

void DroneAction::onStart() {
    UpMove();
}

void DroneAction::UpMove() {
    leg(0.5f, "DownMove");
}

void DroneAction::DownMove() {
    leg(0.0f, "UpMove");
}

// Both heights are absolute local values, not offsets from where the drone was placed. No
// oncompletetarget is given: the object that moves also carries the methods named by next.
void DroneAction::leg(float y, const char* next) {
    engine::Tweens* tweens = propTweens(*this, "DroneAction");
    if (tweens == nullptr) return;
    // "easytype" is how the drone was authored; the misspelt key is ignored on purpose.
    tweens->moveTo(gameObject(), {{"y", y},
                                  {"time", 5.0f},
                                  {"delay", 0.0f},
                                  {"easytype", "linear"},
                                  {"islocal", true},
                                  {"oncomplete", next}});
}

}  // namespace game
