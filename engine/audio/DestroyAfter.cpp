#include "engine/audio/DestroyAfter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void DestroyAfter::describe(TypeBuilder<DestroyAfter>& t) {
    t.field("seconds", &DestroyAfter::seconds);
    t.field("afterSound", &DestroyAfter::afterSound);
    t.method("Expire", &DestroyAfter::Expire);
}

void DestroyAfter::onStart() {
    if (seconds > 0.0f) invoke("Expire", seconds);
}

void DestroyAfter::onUpdate() {
    if (!afterSound) return;
    // A sound played on awake is under way by the first update; a source without a clip, or a
    // world without audio, has nothing to wait for.
    const AudioSource* source = gameObject().getComponent<AudioSource>();
    if (source == nullptr || (!source->isPlaying() && !source->isPaused())) Expire();
}

void DestroyAfter::Expire() {
    world().destroy(gameObject());
}

}  // namespace engine
