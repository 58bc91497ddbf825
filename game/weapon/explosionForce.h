#pragma once
// The blast of an explosion object: when it starts it plays one of its sounds (never the same
// one twice in a row), pushes every rigid body within `radius` and sends "Damage" to everything
// there, then removes its object after `waitTime`.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/AssetRef.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class explosionForce : public engine::Component {
public:
    float radius = 5.0f;    // metres
    float power = 200.0f;   // newtons at the centre, fading to none at `radius`
    float waitTime = 5.0f;  // seconds until the object goes
    float damage = 150.0f;  // sent with the "Damage" message to all in `radius`
    engine::Handle<engine::AudioSource> myaudio;
    // At least two: clip 0 is the one played last, which the next pick skips. Every blast is a
    // fresh copy of its template, so the clip played last by any blast is moved to 0 first.
    std::vector<engine::AssetRef<engine::AudioClip>> explodeSounds;

    static void describe(engine::TypeBuilder<explosionForce>& t);

    void onStart() override;

    // The end of `waitTime`.
    void RemoveSelf();

private:
    void playSound();

    static inline std::string lastPlayed_;  // path of the clip the last blast played
};

}  // namespace game
