#pragma once
// The player's own settings, each a preference read where it takes effect: aim sensitivity and
// inverted vertical aim (the aim camera), the left-handed layout and the crosshair colour (the
// level's controls), the music and effects volumes (the sound output's two channels), and the
// render scale and frame cap (the renderer and the frame loop). A stored value out of range or
// of the wrong kind reads as the nearest allowed one, so a damaged store never breaks play.
//
// Every change bumps revision(), so the components that apply a setting to a screen notice it on
// the next frame without reading the store each frame.

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class World;
}

namespace game::settings {

inline constexpr std::string_view kAimSensitivityKey = "aimsensitivity";  // float, × the drag
inline constexpr std::string_view kInvertAimKey = "invertaim";            // "true" / "false"
inline constexpr std::string_view kLeftHandedKey = "lefthanded";          // "true" / "false"
inline constexpr std::string_view kCrosshairKey = "crosshaircolour";      // int, 0 to 3
inline constexpr std::string_view kMusicVolumeKey = "musicvolume";        // float, 0 to 1
inline constexpr std::string_view kEffectsVolumeKey = "effectsvolume";    // float, 0 to 1
inline constexpr std::string_view kRenderScaleKey = "renderscale";        // int, percent
inline constexpr std::string_view kFrameCapKey = "framecap";  // int, frames per second, 0 none

inline constexpr float kMinAimSensitivity = 0.25f;
inline constexpr float kMaxAimSensitivity = 3.0f;
inline constexpr int kCrosshairColours = 4;
inline constexpr std::array<int, 3> kRenderScales{100, 75, 50};  // percent, in the order offered
inline constexpr std::array<int, 3> kFrameCaps{60, 30, 0};       // 0 is unlimited

// Bumped by every setter, from 0 at the start of a run.
std::uint64_t revision();

float aimSensitivity();
void setAimSensitivity(float factor);
bool invertAim();
void setInvertAim(bool on);
bool leftHanded();
void setLeftHanded(bool on);
int crosshairColour();  // index into the authored colours
void setCrosshairColour(int index);
float musicVolume();
void setMusicVolume(float volume);
float effectsVolume();
void setEffectsVolume(float volume);
int renderScale();  // one of kRenderScales
void setRenderScale(int percent);
int frameCap();  // one of kFrameCaps
void setFrameCap(int framesPerSecond);

// The next choice after `current` in `choices`, wrapping round (the first for an unknown one).
template <std::size_t N>
int nextChoice(const std::array<int, N>& choices, int current) {
    for (std::size_t i = 0; i < N; ++i) {
        if (choices[i] == current) return choices[(i + 1) % N];
    }
    return choices[0];
}

// Puts the stored volumes, render scale and frame cap in force in `world` (its sound output and
// display settings, where it has them): before the first scene of a run, and after each change.
void applyStored(engine::World& world);

}  // namespace game::settings
