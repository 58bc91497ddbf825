#pragma once
// The player's sound choice: "On" or "Off" under one preference key, applied as the world's
// master volume. It is applied before the first scene of a run loads, so a player who turned the
// sound off hears nothing from the first frame on, and again whenever the toggle changes it.

#include <string_view>

namespace engine {
class World;
}

namespace game {

inline constexpr std::string_view kSoundPrefKey = "sound";

// Anything but "Off" counts as on, so a damaged preference never leaves the game mute.
bool soundIsOn(std::string_view stored);
// Sets the master volume of `world` from `stored`; without a sound output it does nothing.
void applySoundChoice(engine::World& world, std::string_view stored);
// The same from what the world's store holds under kSoundPrefKey (on when absent).
void applyStoredSoundChoice(engine::World& world);

}  // namespace game
