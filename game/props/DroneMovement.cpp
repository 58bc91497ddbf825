/*
 * Flies a drone to and fro along x, leaning it at the start of each leg and spinning its tyres to
 * match. Move_Right and Move_Left set IsRight, which onUpdate reads every frame for the spin
 * direction, then start a leg whose end calls the opposite method.
 */
#include "game/props/DroneMovement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"
#include "game/props/Tyres.h"

namespace game {
namespace {

// Timeline from the start of a leg: banking until 0.5 s, held until 0.65 s, level again at 0.9 s.
// A leg must last at least 0.9 s, or the next bank would begin before this one has levelled.
constexpr float kBankTime = 0.5f;
constexpr float kLevelDelay = 0.65f;
constexpr float kLevelTime = 0.25f;

}  // namespace

void DroneMovement::describe(engine::TypeBuilder<DroneMovement>& t) {
    t.field("Init_Pos", &DroneMovement::Init_Pos);
    t.field("EndPos", &DroneMovement::EndPos);
    t.field("Tyres", &DroneMovement::Tyres);
    t.field("IsRight", &DroneMovement::IsRight);
    t.field("TyreSpeed", &DroneMovement::TyreSpeed);
    t.method("Move_Right", &DroneMovement::Move_Right);
    t.method("Move_Left", &DroneMovement::Move_Left);
}

void DroneMovement::onStart() {
    Move_Right();
}

void DroneMovement::onUpdate() {
    spinTyres(Tyres, {0.0f, 0.0f, IsRight ? TyreSpeed : -TyreSpeed});
}

void DroneMovement::Move_Right() {
    IsRight = true;
    leg(Init_Pos.x, kBank, "Move_Left");
}

void DroneMovement::Move_Left() {
    IsRight = false;
    leg(EndPos.x, -kBank, "Move_Right");
}

void DroneMovement::leg(float x, float bank, const char* next) {
    engine::Tweens* tweens = propTweens(*this, "DroneMovement");
    if (tweens == nullptr) return;
    engine::GameObject& self = gameObject();
    // Only the move carries oncomplete, so the two rotations cannot start further legs.
    tweens->moveTo(self,
                   {{"x", x}, {"time", kLegTime}, {"easetype", "linear"}, {"oncomplete", next}});
    tweens->rotateTo(self, {{"z", bank}, {"time", kBankTime}, {"easetype", "linear"}});
    // Starts once the bank is over, so it follows the bank rather than replacing it.
    tweens->rotateTo(
        self, {{"z", 0.0f}, {"time", kLevelTime}, {"delay", kLevelDelay}, {"easetype", "linear"}});
}

}  // namespace game
