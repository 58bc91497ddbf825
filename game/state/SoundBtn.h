#pragma once
// The sound toggle of a settings page. The choice ("On" or "Off") is kept under an authored
// preference key and applied as the world's master volume, which mutes every source at once and
// holds across scene changes; the toggle's picture, label and side images follow it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/SoundChoice.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SoundBtn : public engine::Component {
public:
    static constexpr float kOffAlpha = 0.7f;

    // The one created last.
    static inline engine::Handle<SoundBtn> myScript;

    // The run's start applies what is stored under kSoundPrefKey, so keep to it.
    std::string SoundString{kSoundPrefKey};
    std::string Is_Sound;
    engine::Handle<engine::Image> Btn_Sound;
    std::string BtnTex_On;
    std::string BtnTex_Off;
    // Optional; the side images are only switched when the label is there.
    engine::Handle<engine::Text> Text_Sound;
    engine::Handle<engine::Image> ImgSound_On;
    engine::Handle<engine::Image> ImgSound_Off;

    static void describe(engine::TypeBuilder<SoundBtn>& t);

    // Stores "On" on the first launch, then shows and applies what is stored.
    void onCreate() override;

    void SoundBtnAct();
    // Anything but "Off" counts as on (see soundIsOn).
    void CheckSound();
};

}  // namespace game
