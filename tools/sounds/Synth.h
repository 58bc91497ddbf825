#pragma once
// The game's sounds made from oscillators and noise, so the game has sounds without recorded
// files: the build writes them into the asset folder (the `sounds` target), the game loads
// them like any clip. The same kind and seed always give the same samples.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace sounds {

enum class SynthSound {
    Gunshot,
    EmptyClick,
    Reload,
    Ready,
    GlassBreak,
    ButtonClick,
    TypewriterTick,
    MenuMusic,  // loops seamlessly
    GameMusic,  // loops seamlessly
    LevelComplete,
    LevelFail,
    Explosion,
    // One shot per gun: the shared gunshot with its own noise, pitch and length.
    GunshotPistol,
    GunshotRevolver,
    GunshotSmg,
    GunshotShotgun,
    GunshotRifle,
    ExplosionFar,  // a second blast, so two in a row never sound the same
    Miss,          // a bullet glancing off
    KnifeSwish,
    // The player's body: step loops at a walk, a run and a crouch (two steps each, looping
    // seamlessly), a ladder's rungs, a jump, a landing and three cries of pain.
    StepsWalk,
    StepsRun,
    StepsCrouch,
    Climb,
    Jump,
    Land,
    Hurt1,
    Hurt2,
    Hurt3,
    Count
};

// The file stem a sound is saved under ("gunshot", "menu_music", ...).
std::string_view synthSoundName(SynthSound sound);
// Mono, 44.1 kHz, named after synthSoundName.
std::shared_ptr<engine::AudioClip> synthesizeClip(SynthSound sound, std::uint32_t seed = 1);
// Writes every sound as <name>.wav into `folder` (which must exist). False with `error` set at
// the first file that cannot be written.
bool writeSynthSounds(const std::string& folder, std::string& error);

}  // namespace sounds
