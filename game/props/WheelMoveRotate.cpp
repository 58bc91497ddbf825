/*
 * Shuttles an object between two x positions while its tyres spin. Move_Right and Move_Left each
 * start one leg and name the other as its completion call, so they alternate without a timer;
 * onUpdate reads IsRight to pick the sign of the spin.
 */
#include "game/props/WheelMoveRotate.h"

#include "game/props/PropTweens.h"
#include "game/props/Tyres.h"

namespace game {

void WheelMoveRotate::describe(engine::TypeBuilder<WheelMoveRotate>& t) {
    t.field("Obj", &WheelMoveRotate::Obj);
    t.field("Init_Pos", &WheelMoveRotate::Init_Pos);
    t.field("EndPos", &WheelMoveRotate::EndPos);
    t.field("Tyres", &WheelMoveRotate::Tyres);
    t.field("IsRight", &WheelMoveRotate::IsRight);
    t.field("TyreMoveSpeed", &WheelMoveRotate::TyreMoveSpeed);
    t.field("TyreRot_XSpeed", &WheelMoveRotate::TyreRot_XSpeed);
    t.field("TyreRot_YSpeed", &WheelMoveRotate::TyreRot_YSpeed);
    t.field("TyreRot_Speed", &WheelMoveRotate::TyreRot_Speed);
    // These names have to match the strings given to leg, because the finished tween calls the
    // next leg by name.
    t.method("Move_Right", &WheelMoveRotate::Move_Right);
    t.method("Move_Left", &WheelMoveRotate::Move_Left);
}

void WheelMoveRotate::onStart() {
    Move_Right();
}

void WheelMoveRotate::onUpdate() {
    const glm::vec3 turn(TyreRot_XSpeed, TyreRot_YSpeed, TyreRot_Speed);
    spinTyres(Tyres, IsRight ? turn : -turn);
}

void WheelMoveRotate::Move_Right() {
    IsRight = false;
    leg(Init_Pos.x, "Move_Left");
}

void WheelMoveRotate::Move_Left() {
    IsRight = true;
    leg(EndPos.x, "Move_Right");
}

void WheelMoveRotate::leg(float x, const char* next) {
    legAlongX(*this, Obj, x, TyreMoveSpeed, next, "WheelMoveRotate");
}

}  // namespace game
