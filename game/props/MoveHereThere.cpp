#include "game/props/MoveHereThere.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"
#include "game/props/Tyres.h"

namespace game {

void MoveHereThere::describe(engine::TypeBuilder<MoveHereThere>& t) {
    t.field("Obj", &MoveHereThere::Obj);
    t.field("Init_Pos", &MoveHereThere::Init_Pos);
    t.field("EndPos", &MoveHereThere::EndPos);
    t.field("Tyres", &MoveHereThere::Tyres);
    t.field("IsRight", &MoveHereThere::IsRight);
    t.field("TyreSpeed", &MoveHereThere::TyreSpeed);
    t.method("Move_Right", &MoveHereThere::Move_Right);
    t.method("Move_Left", &MoveHereThere::Move_Left);
}

void MoveHereThere::onStart() {
    Move_Right();
}

void MoveHereThere::onUpdate() {
    spinTyres(Tyres, {0.0f, 0.0f, IsRight ? TyreSpeed : -TyreSpeed});
}

void MoveHereThere::Move_Right() {
    IsRight = true;
    leg(Init_Pos.x, "Move_Left");
}

void MoveHereThere::Move_Left() {
    IsRight = false;
    leg(EndPos.x, "Move_Right");
}

void MoveHereThere::leg(float x, const char* next) {
    engine::GameObject* obj = Obj.get();
    if (obj == nullptr) {
        engine::log::warn("MoveHereThere:: no object to move on " + gameObject().name());
        return;
    }
    engine::Tweens* tweens = propTweens(*this, "MoveHereThere");
    if (tweens == nullptr) return;
    tweens->moveTo(*obj, {{"x", x},
                          {"time", kLegTime},
                          {"easetype", "linear"},
                          {"oncomplete", next},
                          {"oncompletetarget", &gameObject()}});
}

}  // namespace game
