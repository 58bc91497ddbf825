#pragma once
// The game's one sound player: six authored sources (music, jingles, the click and the typing
// sound) on child objects of a player that lives from the first scene holding it to the end of
// the run. Copies of it in scenes loaded later remove themselves. Screens reach it through
// `instance` and stay silent when it is not there; the static helpers below do that check.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // One of the six sources, named by member so callers need no instance to name it.
    using Source = engine::Handle<engine::AudioSource> SoundManager::*;

    // The surviving player.
    static inline engine::Handle<SoundManager> instance;
    static inline bool Is_Created = false;

    engine::Handle<engine::AudioSource> Sound_Menu;
    engine::Handle<engine::AudioSource> Sound_Button;
    engine::Handle<engine::AudioSource> Sound_InGameBG;
    engine::Handle<engine::AudioSource> Sound_LC;
    engine::Handle<engine::AudioSource> Sound_LF;
    engine::Handle<engine::AudioSource> Sound_TypeWriter;

    static void describe(engine::TypeBuilder<SoundManager>& t);

    void onCreate() override;
    void onDestroy() override;

    // Leaves a source that already sounds alone, so a quick second click does not cut the first.
    void PlaySound(const engine::Handle<engine::AudioSource>& _AudioSource);
    void StopSound(const engine::Handle<engine::AudioSource>& _AudioSource);
    // Every source but the typewriter, whose text effect may run on across a music change.
    void StopAll();
    void PlayButtonSound();

    // The click every button handler starts with; nothing when there is no player.
    static void clickIfPresent();
    static void playIfPresent(Source source);
    static void stopIfPresent(Source source);
    // A screen's music from its beginning: everything else stops first, so two screens sharing
    // a source restart it too.
    static void playMusicIfPresent(Source music);
};

}  // namespace game
