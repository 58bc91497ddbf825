/*
 * Turns a stored text into a master volume of 1 or 0; a world without a preference store is
 * treated like one with nothing stored and gets full volume.
 */
#include "game/state/SoundChoice.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {

bool soundIsOn(std::string_view stored) {
    return stored != "Off";
}

void applySoundChoice(engine::World& world, std::string_view stored) {
    if (engine::Audio* audio = engine::Audio::find(world)) {
        audio->setMasterVolume(soundIsOn(stored) ? 1.0f : 0.0f);
    }
}

void applyStoredSoundChoice(engine::World& world) {
    const engine::Prefs* prefs = world.services().find<engine::Prefs>();
    applySoundChoice(world, prefs != nullptr ? prefs->getString(kSoundPrefKey, "On") : "On");
}

}  // namespace game
