/*
 * Turns clicks and slider moves on the settings page into stored preferences, then redraws the
 * page from the store. A control's handler writes one value, calls applyStored where the sound
 * output or display has to follow, and ends in show(), which reads every setting back. The
 * controls therefore display what the store returns, not what was asked of it. Because show() also
 * moves the sliders, the showing_ flag keeps their change handlers from writing during that time.
 */
#include "game/screens/SettingsPage.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/state/MotionChoice.h"
#include "game/state/PlayerSettings.h"
#include "game/state/SoundManager.h"
#include "game/ui/CrosshairTint.h"

namespace game {

namespace {

std::string onOff(bool on) {
    return engine::TextStore::word(on ? "OnID" : "OffID");
}
// A setting's label in the current language: its word with the value filled in.
std::string labelled(std::string_view word, std::string_view value) {
    return engine::TextStore::fillIn(engine::TextStore::word(word), {value});
}
// Rounds to the nearest whole percent: 0.746 gives 74.6 and reads "75 %", where a plain cast would
// show 74.
std::string percent(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + " %";
}
// A label whose handle yields null is skipped, so the rest of the page still updates.
void setText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}
void setSlider(const engine::Handle<engine::Scrollbar>& slider, float value) {
    if (engine::Scrollbar* s = slider.get()) s->setValue(value);
}
// The fallback stands in for a missing slider: 0 for sensitivity, which maps to the lowest factor,
// and 1 for the volumes, which is full volume.
float sliderValue(const engine::Handle<engine::Scrollbar>& slider, float fallback) {
    const engine::Scrollbar* s = slider.get();
    return s != nullptr ? s->value : fallback;
}

}  // namespace

void SettingsPage::describe(engine::TypeBuilder<SettingsPage>& t) {
    t.field("returnPage", &SettingsPage::returnPage);
    t.field("sensitivitySlider", &SettingsPage::sensitivitySlider);
    t.field("sensitivityText", &SettingsPage::sensitivityText);
    t.field("invertAimText", &SettingsPage::invertAimText);
    t.field("reduceMotionText", &SettingsPage::reduceMotionText);
    t.field("leftHandedText", &SettingsPage::leftHandedText);
    t.field("crosshairSwatch", &SettingsPage::crosshairSwatch);
    t.field("crosshairText", &SettingsPage::crosshairText);
    t.field("musicSlider", &SettingsPage::musicSlider);
    t.field("musicText", &SettingsPage::musicText);
    t.field("effectsSlider", &SettingsPage::effectsSlider);
    t.field("effectsText", &SettingsPage::effectsText);
    t.field("renderScaleText", &SettingsPage::renderScaleText);
    t.field("frameCapText", &SettingsPage::frameCapText);
    t.method("OpenSettingsClicked", &SettingsPage::OpenSettingsClicked);
    t.method("SettingsBackBtnClicked", &SettingsPage::SettingsBackBtnClicked);
    t.method("InvertAimBtnClicked", &SettingsPage::InvertAimBtnClicked);
    t.method("ReduceMotionBtnClicked", &SettingsPage::ReduceMotionBtnClicked);
    t.method("LeftHandedBtnClicked", &SettingsPage::LeftHandedBtnClicked);
    t.method("CrosshairBtnClicked", &SettingsPage::CrosshairBtnClicked);
    t.method("RenderScaleBtnClicked", &SettingsPage::RenderScaleBtnClicked);
    t.method("FrameCapBtnClicked", &SettingsPage::FrameCapBtnClicked);
    t.method("SensitivityChanged", &SettingsPage::SensitivityChanged);
    t.method("MusicChanged", &SettingsPage::MusicChanged);
    t.method("EffectsChanged", &SettingsPage::EffectsChanged);
}

// Linear and unclamped: position 0.5 gives 0.25 + 0.5 * 2.75 = 1.625.
float SettingsPage::sensitivityFromSlider(float value) {
    return settings::kMinAimSensitivity +
           value * (settings::kMaxAimSensitivity - settings::kMinAimSensitivity);
}

// Exact inverse of sensitivityFromSlider, so both must change together: factor 1 sits at 0.75 /
// 2.75, about 0.27 along the slider.
float SettingsPage::sliderFromSensitivity(float factor) {
    return (factor - settings::kMinAimSensitivity) /
           (settings::kMaxAimSensitivity - settings::kMinAimSensitivity);
}

void SettingsPage::onEnable() {
    show();
}

void SettingsPage::show() {
    // Must be set before the first slider moves. A change handler running now would store the
    // position it was just given and call show() again from inside itself.
    showing_ = true;
    setSlider(sensitivitySlider, sliderFromSensitivity(settings::aimSensitivity()));
    setSlider(musicSlider, settings::musicVolume());
    setSlider(effectsSlider, settings::effectsVolume());
    // Cleared once the last slider is set; left true, it would make the page ignore the player's
    // own drags.
    showing_ = false;
    char factor[16];
    std::snprintf(factor, sizeof factor, "%.2fx", static_cast<double>(settings::aimSensitivity()));
    setText(sensitivityText, factor);
    setText(invertAimText, labelled("InvertAimLabelID", onOff(settings::invertAim())));
    setText(leftHandedText, labelled("LeftHandedLabelID", onOff(settings::leftHanded())));
    // The text key is built from the swatch's colour name, so a name "Red" would look up
    // "ColourRedID" with "Red" itself as the fallback. Without a swatch the label keeps its text.
    if (const CrosshairTint* swatch = crosshairSwatch.get()) {
        const std::string name = swatch->colourName();
        setText(crosshairText, labelled("CrosshairLabelID",
                                        engine::TextStore::wordOr("Colour" + name + "ID", name)));
    }
    setText(musicText, percent(settings::musicVolume()));
    setText(effectsText, percent(settings::effectsVolume()));
    setText(renderScaleText,
            labelled("RenderScaleLabelID", std::to_string(settings::renderScale())));
    // A cap of 0 means unlimited and is shown as a word, since "0" would read as a frame rate.
    const int cap = settings::frameCap();
    setText(frameCapText,
            labelled("FrameCapLabelID",
                     cap > 0 ? std::to_string(cap) : engine::TextStore::word("FrameCapNoneID")));
    // Shows the stored choice, not MotionChoice::reduced(), so a run started with --reduce-motion
    // can still read as off here.
    setText(reduceMotionText,
            labelled("ReduceMotionLabelID", onOff(MotionChoice::stored(world()))));
}

// Hides the other page before showing this one. No show() call is needed, as onEnable fills the
// page.
void SettingsPage::OpenSettingsClicked() {
    SoundManager::clickIfPresent();
    engine::setActive(returnPage, false);
    gameObject().setActive(true);
}

// Nothing is saved here, because each control stored its value when it changed.
void SettingsPage::SettingsBackBtnClicked() {
    SoundManager::clickIfPresent();
    gameObject().setActive(false);
    engine::setActive(returnPage, true);
}

void SettingsPage::InvertAimBtnClicked() {
    SoundManager::clickIfPresent();
    settings::setInvertAim(!settings::invertAim());
    show();
}

// Flips only the stored preference; a run-wide --reduce-motion stays in force whatever is chosen.
void SettingsPage::ReduceMotionBtnClicked() {
    SoundManager::clickIfPresent();
    MotionChoice::store(world(), !MotionChoice::stored(world()));
    show();
}

void SettingsPage::LeftHandedBtnClicked() {
    SoundManager::clickIfPresent();
    settings::setLeftHanded(!settings::leftHanded());
    show();
}

// Does not wrap the index: from the last colour, 3, the setter receives 4 and has to deal with it.
void SettingsPage::CrosshairBtnClicked() {
    SoundManager::clickIfPresent();
    settings::setCrosshairColour(settings::crosshairColour() + 1);
    show();
}

void SettingsPage::RenderScaleBtnClicked() {
    SoundManager::clickIfPresent();
    // Steps 100, 75, 50 and back to 100.
    settings::setRenderScale(
        settings::nextChoice(settings::kRenderScales, settings::renderScale()));
    // Storing alone leaves the display as it was; this puts the new scale in force, and must
    // follow the setter because it works from the stored values.
    settings::applyStored(world());
    show();
}

void SettingsPage::FrameCapBtnClicked() {
    SoundManager::clickIfPresent();
    // Steps 60, 30, 0 (unlimited) and back to 60.
    settings::setFrameCap(settings::nextChoice(settings::kFrameCaps, settings::frameCap()));
    settings::applyStored(world());
    show();
}

// Position 0.2 stores 0.8 and the label then reads "0.80x". No applyStored call, since that covers
// only volumes, render scale and frame cap.
void SettingsPage::SensitivityChanged() {
    if (showing_) return;
    settings::setAimSensitivity(sensitivityFromSlider(sliderValue(sensitivitySlider, 0.0f)));
    show();
}

void SettingsPage::MusicChanged() {
    if (showing_) return;
    settings::setMusicVolume(sliderValue(musicSlider, 1.0f));
    settings::applyStored(world());
    show();
}

void SettingsPage::EffectsChanged() {
    if (showing_) return;
    settings::setEffectsVolume(sliderValue(effectsSlider, 1.0f));
    settings::applyStored(world());
    show();
}

}  // namespace game
