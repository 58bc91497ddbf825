/*
 * Rolls an object back and forth by chaining timed legs along x, while onUpdate spins the tyres
 * separately. IsRight links the two: each leg sets it before starting, and its sign choice
 * reverses the spin.
 */
#include "game/props/MoveHereThere.h"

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

// next names the method that runs the return leg, so a full round trip takes 16 s.
void MoveHereThere::leg(float x, const char* next) {
    legAlongX(*this, Obj, x, kLegTime, next, "MoveHereThere");
}

}  // namespace game
