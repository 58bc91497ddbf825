/*
 * Handles the rate popup's buttons. The rate button asks the live configuration object for the
 * store page and closes the popup after a delay, while the close button hides it at once. Without
 * a configuration object the rate button still closes the popup.
 */
#include "game/remote/RatePopup.h"

#include "engine/core/GameObject.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/SoundManager.h"

namespace game {

void RatePopup::describe(engine::TypeBuilder<RatePopup>& t) {
    t.field("RateDescriptionText", &RatePopup::RateDescriptionText);
    t.method("RateBtnClicked", &RatePopup::RateBtnClicked);
    t.method("Rate_CloseBtnClicked", &RatePopup::Rate_CloseBtnClicked);
    t.method("ClosePopup", &RatePopup::ClosePopup);
    t.method("AssignRateDescriptionText", &RatePopup::AssignRateDescriptionText);
}

void RatePopup::RateBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
    // `ClosePopup` is requested by name, so renaming it means changing this string as well.
    invoke("ClosePopup", kCloseDelay);
}

void RatePopup::Rate_CloseBtnClicked() {
    SoundManager::clickIfPresent();
    gameObject().setActive(false);
}

void RatePopup::ClosePopup() {
    gameObject().setActive(false);
}

}  // namespace game
