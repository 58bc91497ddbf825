/*
 * Plays the throw clip and sets a timed call that lets the grenade go part-way through it. That
 * call takes one grenade from the player's count, copies the template at the release point and
 * gives the copy its speed and spin.
 */
#include "game/weapon/GrenadeThrower.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapon/weaponselector.h"

namespace game {
namespace {

constexpr const char* kThrowClip = "throwAnim";

}  // namespace

void GrenadeThrower::describe(engine::TypeBuilder<GrenadeThrower>& t) {
    t.field("grenade", &GrenadeThrower::grenade);
    t.field("releasePoint", &GrenadeThrower::releasePoint);
    t.field("throwSpeed", &GrenadeThrower::throwSpeed);
    t.field("throwLift", &GrenadeThrower::throwLift);
    t.field("releaseAt", &GrenadeThrower::releaseAt);
    t.method("throwstuff", &GrenadeThrower::throwstuff);
    t.method("Release", &GrenadeThrower::Release);
}

void GrenadeThrower::throwstuff() {
    float length = 0.0f;
    if (engine::Animation* a = gameObject().getComponent<engine::Animation>()) {
        a->play(kThrowClip);
        length = a->clipLength(kThrowClip);
    }
    // A 2 s clip with releaseAt 0.55 releases after 1.1 s; without an Animation the length stays 0
    // and so does the delay.
    invoke("Release", length * releaseAt);
}

void GrenadeThrower::Release() {
    const engine::GameObject* tmpl = grenade.get();
    if (tmpl == nullptr) {
        engine::log::warn("GrenadeThrower:: '" + gameObject().name() + "' has no grenade");
        return;
    }
    if (weaponselector* player = weaponselector::Instance.get()) {
        // The count is taken here, not when the throw starts, so a throw with none left releases
        // nothing.
        if (player->grenade <= 0) return;
        player->grenade -= 1;
    }
    // Without a release point the attachment's own transform gives the place and direction.
    const engine::Transform& from =
        releasePoint ? releasePoint->transform() : gameObject().transform();
    engine::GameObject& live = world().instantiate(*tmpl, from.position(), from.rotation());
    if (auto* body = live.getComponent<engine::Rigidbody>()) {
        body->setVelocity(from.forward() * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f));
        body->setAngularVelocity(from.right() * 6.0f);
    }
}

}  // namespace game
