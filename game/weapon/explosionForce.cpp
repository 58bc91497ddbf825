/*
 * Does all its work at the start: it schedules its own removal, plays a sound, pushes the bodies
 * in range and then sends the damage. The path of the last clip is shared by all blasts, so each
 * new copy can avoid repeating it.
 */
#include "game/weapon/explosionForce.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

// How far the blast lifts what it pushes, as most engines take it.
constexpr float kUpwardsModifier = 3.0f;

}  // namespace

void explosionForce::describe(engine::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius);
    t.field("power", &explosionForce::power);
    t.field("waitTime", &explosionForce::waitTime);
    t.field("damage", &explosionForce::damage);
    t.field("myaudio", &explosionForce::myaudio);
    t.field("explodeSounds", &explosionForce::explodeSounds);
    t.method("RemoveSelf", &explosionForce::RemoveSelf);
}

void explosionForce::onStart() {
    // Scheduled before the early return below, so the object goes even in a world without physics.
    invoke("RemoveSelf", waitTime);
    playSound();

    engine::Physics* physics = engine::Physics::find(world());
    if (physics == nullptr) return;
    const glm::vec3 centre = transform().position();
    std::vector<engine::Collider*> touched;
    physics->overlapSphere(centre, radius, touched);
    // Handles: a damage handler may destroy what the blast reaches next.
    std::vector<engine::Handle<engine::GameObject>> reached;
    reached.reserve(touched.size());
    for (engine::Collider* c : touched) {
        if (engine::Rigidbody* body = c->gameObject().getComponent<engine::Rigidbody>()) {
            body->addExplosionForce(power, centre, radius, kUpwardsModifier);
        }
        reached.emplace_back(&c->gameObject());
    }
    // Damage is sent only after the last push, so the raw collider pointers are no longer in use
    // when handlers run.
    for (const auto& h : reached) {
        if (engine::GameObject* o = h.get()) o->sendMessageUpwards("Damage", damage);
    }
}

void explosionForce::playSound() {
    engine::AudioSource* source = myaudio.get();
    if (source == nullptr || explodeSounds.empty()) return;
    // With clips A, B, C and B played last, this makes the order B, A, C, and the pick below takes
    // index 1 or 2.
    for (std::size_t i = 1; i < explodeSounds.size(); ++i) {
        if (explodeSounds[i].path == lastPlayed_) std::swap(explodeSounds[0], explodeSounds[i]);
    }
    std::size_t pick = 0;
    if (explodeSounds.size() >= 2) {
        // The upper bound must be exclusive, since the result is used as an index.
        pick = static_cast<std::size_t>(
            world().random().range(1, static_cast<int>(explodeSounds.size())));
    }
    source->setPitch(0.8f + 0.2f * world().random().value());
    source->setLoop(false);
    source->setClip(explodeSounds[pick]);
    if (source->isActiveAndEnabled()) source->play();
    lastPlayed_ = explodeSounds[pick].path;
    // Keeps the clip just played at index 0, the slot the next pick skips.
    std::swap(explodeSounds[0], explodeSounds[pick]);
}

void explosionForce::RemoveSelf() {
    world().destroy(gameObject());
}

}  // namespace game
