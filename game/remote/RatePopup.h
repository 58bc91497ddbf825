#pragma once
// The rate popup the configuration shows after the levels its document names: its button
// opens the game's page in the store and the popup closes itself 2 s later; its close button closes
// it at once.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class RatePopup : public engine::Component {
public:
    static constexpr float kCloseDelay = 2.0f;  // seconds after the button

    engine::Handle<engine::GameObject> RateDescriptionText;  // authored; nothing changes it

    static void describe(engine::TypeBuilder<RatePopup>& t);

    void RateBtnClicked();
    void Rate_CloseBtnClicked();
    void ClosePopup();
    void AssignRateDescriptionText() {}
};

}  // namespace game
