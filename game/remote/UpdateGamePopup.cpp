/*
 * Closes the update popup from either button; okay first sends RateOurGame to the configuration,
 * and the popup then hides in the same call, with no delay.
 */
#include "game/remote/UpdateGamePopup.h"

#include "engine/core/GameObject.h"
#include "game/remote/ORVENConfigs.h"

namespace game {

void UpdateGamePopup::describe(engine::TypeBuilder<UpdateGamePopup>& t) {
    t.method("OkayBtnClicked", &UpdateGamePopup::OkayBtnClicked);
    t.method("CloseBtnClicked", &UpdateGamePopup::CloseBtnClicked);
}

void UpdateGamePopup::OkayBtnClicked() {
    ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
    gameObject().setActive(false);
}

void UpdateGamePopup::CloseBtnClicked() {
    gameObject().setActive(false);
}

}  // namespace game
