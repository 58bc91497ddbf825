/*
 * Stores the settings through prefstore and corrects them on reading, so the checks hold even for
 * values written by something else. A setter touches just the store and the shared change counter.
 * Volumes, render scale and frame cap therefore reach the sound output and display only through
 * applyStored, which has to be called after such a change.
 */
#include "game/state/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/World.h"
#include "game/state/PrefStore.h"

namespace game::settings {

namespace {

// Counts setter calls rather than real differences, so storing the same value again still raises
// it. Compare it with the number seen last; the number itself has no meaning.
std::uint64_t changes = 0;

bool getFlag(std::string_view key) {
    // Only the exact text "true" is on; "True" or "1" reads as off.
    return prefstore::getString(key, "false") == "true";
}
void setFlag(std::string_view key, bool on) {
    prefstore::setString(key, on ? "true" : "false");
    ++changes;
}
// NaN (a damaged float) counts as the default.
float clampedFloat(std::string_view key, float fallback, float lo, float hi) {
    const float v = prefstore::getFloat(key, fallback);
    // NaN has to be caught first, because its comparisons are all false and std::clamp would hand
    // it back unchanged.
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}
template <std::size_t N>
int oneOf(std::string_view key, const std::array<int, N>& choices) {
    const int v = prefstore::getInt(key, choices[0]);
    // The first choice is both the default and the replacement for an unlisted value: a stored
    // render scale of 80 reads as 100, not as the closer 75.
    return std::find(choices.begin(), choices.end(), v) != choices.end() ? v : choices[0];
}

}  // namespace

std::uint64_t revision() {
    return changes;
}

float aimSensitivity() {
    return clampedFloat(kAimSensitivityKey, 1.0f, kMinAimSensitivity, kMaxAimSensitivity);
}
void setAimSensitivity(float factor) {
    prefstore::setFloat(kAimSensitivityKey,
                        std::clamp(factor, kMinAimSensitivity, kMaxAimSensitivity));
    ++changes;
}

bool invertAim() {
    return getFlag(kInvertAimKey);
}
void setInvertAim(bool on) {
    setFlag(kInvertAimKey, on);
}

bool leftHanded() {
    return getFlag(kLeftHandedKey);
}
void setLeftHanded(bool on) {
    setFlag(kLeftHandedKey, on);
}

int crosshairColour() {
    const int v = prefstore::getInt(kCrosshairKey, 0);
    return v >= 0 && v < kCrosshairColours ? v : 0;
}
void setCrosshairColour(int index) {
    // Wraps in both directions. The remainder of a negative number is negative in C++, so the
    // count is added before the second remainder: -1 becomes 3, and 4 becomes 0.
    prefstore::setInt(kCrosshairKey,
                      ((index % kCrosshairColours) + kCrosshairColours) % kCrosshairColours);
    ++changes;
}

float musicVolume() {
    return clampedFloat(kMusicVolumeKey, 1.0f, 0.0f, 1.0f);
}
void setMusicVolume(float volume) {
    prefstore::setFloat(kMusicVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    ++changes;
}

float effectsVolume() {
    return clampedFloat(kEffectsVolumeKey, 1.0f, 0.0f, 1.0f);
}
void setEffectsVolume(float volume) {
    prefstore::setFloat(kEffectsVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    ++changes;
}

int renderScale() {
    return oneOf(kRenderScaleKey, kRenderScales);
}
void setRenderScale(int percent) {
    // Stored as given; a percent outside kRenderScales is replaced when renderScale() reads it.
    prefstore::setInt(kRenderScaleKey, percent);
    ++changes;
}

int frameCap() {
    return oneOf(kFrameCapKey, kFrameCaps);
}
void setFrameCap(int framesPerSecond) {
    prefstore::setInt(kFrameCapKey, framesPerSecond);
    ++changes;
}

void applyStored(engine::World& world) {
    if (engine::Audio* audio = engine::Audio::find(world)) {
        audio->setChannelVolume(engine::AudioChannel::Music, musicVolume());
        audio->setChannelVolume(engine::AudioChannel::Effects, effectsVolume());
    }
    if (auto* display = world.services().find<engine::DisplaySettings>()) {
        // The setting is a percentage and the display takes a factor, so 75 becomes 0.75.
        display->renderScale = static_cast<float>(renderScale()) / 100.0f;
        display->frameCap = frameCap();
    }
}

}  // namespace game::settings
