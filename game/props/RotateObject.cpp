/*
 * Turns a prop in one of two ways chosen by r_type. A pendulum is set up once in onStart and then
 * left to the tween service, while a rotation is advanced by onUpdate. Both use axis as an index
 * from 0 to 2 into an x, y, z vector.
 */
#include "game/props/RotateObject.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTweens.h"

namespace game {

void RotateObject::describe(engine::TypeBuilder<RotateObject>& t) {
    t.field("r_type", &RotateObject::r_type);
    t.field("axis", &RotateObject::axis);
    t.field("pendulum_dist", &RotateObject::pendulum_dist);
    t.field("pendumum_time", &RotateObject::pendumum_time);
    t.field("speed", &RotateObject::speed);
}

void RotateObject::onStart() {
    if (r_type != Typee::Pendulum) return;
    const int a = static_cast<int>(axis);
    engine::Transform& self = transform();
    glm::vec3 euler = self.localEulerAngles();
    // Starting at one extreme centres the double-width swing on the authored angle: from 30 with a
    // distance of 20 it begins at 10 and reaches 50.
    euler[a] -= pendulum_dist;
    self.setLocalEulerAngles(euler);
    engine::Tweens* tweens = propTweens(*this, "RotateObject");
    if (tweens == nullptr) return;
    // A turn by the swing rather than to an angle: a swing wider than half a turn would
    // otherwise go the short way round.
    glm::vec3 swing(0.0f);
    swing[a] = 2.0f * pendulum_dist;
    tweens->rotateBy(gameObject(), {{"amount", swing},
                                    {"time", pendumum_time},
                                    {"easetype", "easeInOutSine"},
                                    {"looptype", "pingPong"},
                                    {"islocal", true}});
}

void RotateObject::onUpdate() {
    if (r_type != Typee::Rotation || speed == 0.0f) return;
    glm::vec3 turn(0.0f);
    turn[static_cast<int>(axis)] = speed;
    transform().rotate(turn);
}

}  // namespace game
