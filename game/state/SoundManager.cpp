/*
 * Keeps one sound player alive across scenes and sends every request to it. The first component
 * created claims the static handle and flag, and a later one removes its own object while the flag
 * is set. The static helpers look the handle up on each call, do nothing when it is empty, and
 * otherwise go through the player's ordinary play and stop methods.
 */
#include "game/state/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace game {

void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
    t.field("Sound_Menu", &SoundManager::Sound_Menu);
    t.field("Sound_Button", &SoundManager::Sound_Button);
    t.field("Sound_InGameBG", &SoundManager::Sound_InGameBG);
    t.field("Sound_LC", &SoundManager::Sound_LC);
    t.field("Sound_LF", &SoundManager::Sound_LF);
    t.field("Sound_TypeWriter", &SoundManager::Sound_TypeWriter);
    t.method("PlayButtonSound", &SoundManager::PlayButtonSound);
    t.method("StopAll", &SoundManager::StopAll);
}

void SoundManager::onCreate() {
    if (Is_Created) {
        engine::log::debug("SoundManager:: Object Destroyed");
        // Returning before the handle is assigned keeps requests going to the first player.
        world().destroy(gameObject());
        return;
    }
    world().markPersistent(gameObject());
    instance = handle<SoundManager>();
    Is_Created = true;
}

void SoundManager::onDestroy() {
    // Only the survivor's end (the world going away) frees the place for a new one.
    if (instance.get() == this) {
        instance.reset();
        Is_Created = false;
    }
}

void SoundManager::PlaySound(const engine::Handle<engine::AudioSource>& _AudioSource) {
    engine::AudioSource* s = _AudioSource.get();
    if (s == nullptr || s->isPlaying()) return;
    s->play();
}

void SoundManager::StopSound(const engine::Handle<engine::AudioSource>& _AudioSource) {
    if (engine::AudioSource* s = _AudioSource.get()) s->stop();
}

void SoundManager::StopAll() {
    StopSound(Sound_Menu);
    StopSound(Sound_Button);
    StopSound(Sound_LC);
    StopSound(Sound_LF);
    StopSound(Sound_InGameBG);
}

void SoundManager::PlayButtonSound() {
    PlaySound(Sound_Button);
}

void SoundManager::clickIfPresent() {
    if (SoundManager* s = instance.get()) s->PlayButtonSound();
}

void SoundManager::playIfPresent(Source source) {
    // The member pointer is applied to the surviving player, so &SoundManager::Sound_LC picks that
    // player's own source.
    if (SoundManager* s = instance.get()) s->PlaySound(s->*source);
}

void SoundManager::stopIfPresent(Source source) {
    if (SoundManager* s = instance.get()) s->StopSound(s->*source);
}

void SoundManager::playMusicIfPresent(Source music) {
    if (SoundManager* s = instance.get()) {
        // The stop has to come first: PlaySound returns early for a source that is still playing,
        // so the same track would run on instead of restarting.
        s->StopAll();
        s->PlaySound(s->*music);
    }
}

}  // namespace game
