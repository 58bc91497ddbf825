#pragma once
// The player's settings page, one prefab reached from the menu's settings and from the pause
// page: aim sensitivity, inverted vertical aim, the left-handed layout, the crosshair colour,
// music and effects volumes, render scale, frame cap and reduced motion. Each control stores its
// preference and puts it in force at once (game/state/PlayerSettings.h); the page shows what is
// stored whenever it opens. Closing it brings back the page it was opened from.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Image;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

class CrosshairTint;

class SettingsPage : public engine::Component {
public:
    engine::Handle<engine::GameObject> returnPage;  // hidden while this page shows
    engine::Handle<engine::Scrollbar> sensitivitySlider;
    engine::Handle<engine::Text> sensitivityText;
    engine::Handle<engine::Text> invertAimText;
    engine::Handle<engine::Text> leftHandedText;
    engine::Handle<CrosshairTint> crosshairSwatch;
    engine::Handle<engine::Text> crosshairText;
    engine::Handle<engine::Scrollbar> musicSlider;
    engine::Handle<engine::Text> musicText;
    engine::Handle<engine::Scrollbar> effectsSlider;
    engine::Handle<engine::Text> effectsText;
    engine::Handle<engine::Text> renderScaleText;
    engine::Handle<engine::Text> frameCapText;
    engine::Handle<engine::Text> reduceMotionText;

    static void describe(engine::TypeBuilder<SettingsPage>& t);

    void onEnable() override;

    // The menu's and the pause page's button: hide the page it sits on, show this one.
    void OpenSettingsClicked();
    void SettingsBackBtnClicked();
    void InvertAimBtnClicked();
    void LeftHandedBtnClicked();
    void CrosshairBtnClicked();
    void RenderScaleBtnClicked();
    void FrameCapBtnClicked();
    void ReduceMotionBtnClicked();
    // The sliders' value changes.
    void SensitivityChanged();
    void MusicChanged();
    void EffectsChanged();

    // Slider position 0..1 and the sensitivity factor it stands for (0.25 to 3, linear).
    static float sensitivityFromSlider(float value);
    static float sliderFromSensitivity(float factor);

private:
    void show();
    bool showing_ = false;  // the controls are being set from the store: no writes back
};

}  // namespace game
