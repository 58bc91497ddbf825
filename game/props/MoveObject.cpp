/*
 * Moves a chosen object between two local positions for as long as its tweens keep completing,
 * each completion calling the method for the opposite leg. With m_Time 2 and m_delay 1, a round
 * trip takes 6 s.
 */
#include "game/props/MoveObject.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenReflect.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void MoveObject::describe(engine::TypeBuilder<MoveObject>& t) {
    t.field("Obj", &MoveObject::Obj);
    t.field("Init_Pos", &MoveObject::Init_Pos);
    t.field("EndPos", &MoveObject::EndPos);
    t.field("m_Time", &MoveObject::m_Time);
    t.field("m_delay", &MoveObject::m_delay);
    t.field("ease_Type", &MoveObject::ease_Type);
    t.method("Move_Right", &MoveObject::Move_Right);
    t.method("Move_Left", &MoveObject::Move_Left);
}

void BoxDoorMove::describe(engine::TypeBuilder<BoxDoorMove>& t) {
    // Adds nothing of its own; the fields and the two callback methods come from the base
    // description.
    t.base<MoveObject>();
}

void MoveObject::onStart() {
    Move_Right();
}

void MoveObject::Move_Right() {
    leg(Init_Pos, "Move_Left");
}

void MoveObject::Move_Left() {
    leg(EndPos, "Move_Right");
}

void MoveObject::leg(const glm::vec3& to, const char* next) {
    engine::GameObject* obj = Obj.get();
    // Warns once rather than every frame: with no leg started, nothing calls back and the motion
    // ends.
    if (obj == nullptr) {
        engine::log::warn("MoveObject:: no object to move on " + gameObject().name());
        return;
    }
    engine::Tweens* tweens = propTweens(*this, "MoveObject");
    if (tweens == nullptr) return;
    // Obj may be a different object from the one holding this component, so the completion is
    // directed back here, where Move_Right and Move_Left are.
    tweens->moveTo(*obj, {{"x", to.x},
                          {"y", to.y},
                          {"z", to.z},
                          {"time", m_Time},
                          {"delay", m_delay},
                          {"easetype", ease_Type},
                          {"islocal", true},
                          {"oncomplete", next},
                          {"oncompletetarget", &gameObject()}});
}

}  // namespace game
