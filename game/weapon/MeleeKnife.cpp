/*
 * On melee the knife plays its attack clip and, if its source is active and has a sound, a swish.
 */
#include "game/weapon/MeleeKnife.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void MeleeKnife::describe(engine::TypeBuilder<MeleeKnife>& t) {
    t.field("swingSource", &MeleeKnife::swingSource);
    t.field("swingSound", &MeleeKnife::swingSound);
    t.method("melee", &MeleeKnife::melee);
}

void MeleeKnife::melee() {
    if (engine::Animation* a = gameObject().getComponent<engine::Animation>())
        a->play("knifeAttack");
    engine::AudioSource* source = swingSource.get();
    if (source != nullptr && swingSound && source->isActiveAndEnabled()) {
        // A random value from 0 to 1 puts the pitch between 0.95 and 1.05, so repeated swings do
        // not sound identical.
        source->setPitch(0.95f + 0.1f * world().random().value());
        source->playOneShot(swingSound);
    }
}

}  // namespace game
