/*
 * Runs an endless pair of turns with no per-frame code: each turn hands the tweens the name of the
 * opposite method as its completion callback. onStart enters the loop through Move_Right, so the
 * very first turn also waits out kHold.
 */
#include "game/props/BarrigadeRotate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void BarrigadeRotate::describe(engine::TypeBuilder<BarrigadeRotate>& t) {
    t.field("Init_Pos", &BarrigadeRotate::Init_Pos);
    t.field("EndPos", &BarrigadeRotate::EndPos);
    t.field("TimmerSpeed", &BarrigadeRotate::TimmerSpeed);
    t.method("Move_Right", &BarrigadeRotate::Move_Right);
    t.method("Move_Left", &BarrigadeRotate::Move_Left);
}

void BarrigadeRotate::onStart() {
    Move_Right();
}

void BarrigadeRotate::Move_Right() {
    turn(Init_Pos, kHold, "Move_Left");
}

void BarrigadeRotate::Move_Left() {
    turn(EndPos, 0.0f, "Move_Right");
}

// next must stay one of the names given to t.method in describe. Without tweens no turn is queued,
// so no completion follows and the loop ends there.
void BarrigadeRotate::turn(const glm::vec3& to, float delay, const char* next) {
    engine::Tweens* tweens = propTweens(*this, "BarrigadeRotate");
    if (tweens == nullptr) return;
    tweens->rotateTo(gameObject(), {{"rotation", to},
                                    {"time", TimmerSpeed},
                                    {"delay", delay},
                                    {"easetype", "linear"},
                                    {"oncomplete", next}});
}

}  // namespace game
