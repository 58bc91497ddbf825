/*
 * Passes the share action to the live configuration and hides the popup object, either at once
 * from the close button or through a ClosePopup call delayed by kCloseDelay.
 */
#include "game/remote/SharePopup.h"

#include "engine/core/GameObject.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/SoundManager.h"

namespace game {

void SharePopup::describe(engine::TypeBuilder<SharePopup>& t) {
    t.field("ShareDescriptionText", &SharePopup::ShareDescriptionText);
    t.method("ShareBtnClicked", &SharePopup::ShareBtnClicked);
    t.method("Close_ShareBtnClicked", &SharePopup::Close_ShareBtnClicked);
    t.method("ClosePopup", &SharePopup::ClosePopup);
    t.method("AssignShareDescriptionText", &SharePopup::AssignShareDescriptionText);
}

void SharePopup::ShareBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShareOurGame);
    // The string repeats the name registered in describe, so a rename has to change both.
    invoke("ClosePopup", kCloseDelay);
}

void SharePopup::Close_ShareBtnClicked() {
    SoundManager::clickIfPresent();
    gameObject().setActive(false);
}

void SharePopup::ClosePopup() {
    gameObject().setActive(false);
}

}  // namespace game
