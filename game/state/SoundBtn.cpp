/*
 * Keeps one on/off choice in step across the stored preference, Is_Sound and the world's master
 * volume. Creation and each press first settle Is_Sound, then call CheckSound, which redraws the
 * toggle and sets the volume from that text without reading the store again.
 */
#include "game/state/SoundBtn.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundChoice.h"
#include "game/state/SoundManager.h"

namespace game {
namespace {

// An image that is not set is passed over, so a toggle can go without either side picture.
void setShown(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) i->setEnabled(shown);
}

}  // namespace

void SoundBtn::describe(engine::TypeBuilder<SoundBtn>& t) {
    t.field("SoundString", &SoundBtn::SoundString);
    t.field("Is_Sound", &SoundBtn::Is_Sound);
    t.field("Btn_Sound", &SoundBtn::Btn_Sound);
    t.field("BtnTex_On", &SoundBtn::BtnTex_On);
    t.field("BtnTex_Off", &SoundBtn::BtnTex_Off);
    t.field("Text_Sound", &SoundBtn::Text_Sound);
    t.field("ImgSound_On", &SoundBtn::ImgSound_On);
    t.field("ImgSound_Off", &SoundBtn::ImgSound_Off);
    t.method("SoundBtnAct", &SoundBtn::SoundBtnAct);
    t.method("CheckSound", &SoundBtn::CheckSound);
}

void SoundBtn::onCreate() {
    myScript = handle<SoundBtn>();
    if (!prefstore::hasKey(SoundString)) prefstore::setString(SoundString, "On");
    Is_Sound = prefstore::getString(SoundString, "On");
    CheckSound();
}

void SoundBtn::SoundBtnAct() {
    SoundManager::clickIfPresent();
    Is_Sound = Is_Sound == "On" ? "Off" : "On";
    prefstore::setString(SoundString, Is_Sound);
    CheckSound();
}

void SoundBtn::CheckSound() {
    const bool on = soundIsOn(Is_Sound);
    engine::log::debug(std::string("SoundBtn:: ") + (on ? "On" : "Off"));
    if (engine::Image* b = Btn_Sound.get()) b->sprite = on ? BtnTex_On : BtnTex_Off;
    if (engine::Text* label = Text_Sound.get()) {
        label->text = engine::TextStore::word(on ? "SoundOnID" : "SoundOffID");
        label->color.a = on ? 1.0f : kOffAlpha;
        setShown(ImgSound_On, on);
        setShown(ImgSound_Off, !on);
    }
    // Outside the label check, so the volume follows the choice even on a toggle that has no label
    // or picture.
    applySoundChoice(world(), Is_Sound);
}

}  // namespace game
