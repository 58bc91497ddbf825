#pragma once
// The melee attachment the gun shows on "Melee": on "melee" it swings (its clip "knifeAttack")
// with a swish.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/AssetRef.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class MeleeKnife : public engine::Component {
public:
    engine::Handle<engine::AudioSource> swingSource;
    engine::AssetRef<engine::AudioClip> swingSound;

    static void describe(engine::TypeBuilder<MeleeKnife>& t);

    void melee();
};

}  // namespace game
