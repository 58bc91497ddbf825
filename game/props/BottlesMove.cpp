/*
 * Bobs a row of bottles by chaining two tween legs through completion callbacks. Both legs share
 * _delay: the upward pass rebuilds it bottle by bottle, and the downward pass reads whatever value
 * that left, so the order of the two matters.
 */
#include "game/props/BottlesMove.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void BottlesMove::describe(engine::TypeBuilder<BottlesMove>& t) {
    t.field("Bottles_", &BottlesMove::Bottles_);
    t.field("_delay", &BottlesMove::_delay);
    t.field("Init_Pos", &BottlesMove::Init_Pos);
    t.field("EndPos", &BottlesMove::EndPos);
    t.method("Call_TweenIn", &BottlesMove::Call_TweenIn);
    t.method("Call_TweenOut", &BottlesMove::Call_TweenOut);
}

void BottlesMove::onStart() {
    Call_TweenIn();
}

void BottlesMove::Call_TweenIn() {
    // Restarts the stagger, which would otherwise grow with every cycle. Three bottles get delays
    // of 0.25, 0.5 and 0.75 s, and _delay ends at 1.0 for the way down.
    if (!Bottles_.empty()) _delay = kStagger;
    for (const auto& h : Bottles_) {
        if (engine::GameObject* bottle = h.get()) leg(*bottle, Init_Pos.y, "Call_TweenOut");
        // Counted for a missing bottle too, so the others keep their places in the rhythm.
        _delay += kStagger;
    }
}

void BottlesMove::Call_TweenOut() {
    // Asked n times per bottle, as authored; all but the first are identical and dropped.
    for (std::size_t repeat = 0; repeat < Bottles_.size(); ++repeat) {
        for (const auto& h : Bottles_) {
            if (engine::GameObject* bottle = h.get()) leg(*bottle, EndPos.y, "Call_TweenIn");
        }
    }
}

// The completion goes to this component's object, since the methods named by next live here and
// not on the bottle.
void BottlesMove::leg(engine::GameObject& bottle, float y, const char* next) {
    engine::Tweens* tweens = propTweens(*this, "BottlesMove");
    if (tweens == nullptr) return;
    tweens->moveTo(bottle, {{"y", y},
                            {"time", kLegTime},
                            {"delay", _delay},
                            {"easetype", "linear"},
                            {"islocal", true},
                            {"oncomplete", next},
                            {"oncompletetarget", &gameObject()}});
}

}  // namespace game
