#pragma once
// The share popup the configuration shows after the levels its document names: its button
// hands the share message to the system and the popup closes itself 2 s later; its close button
// closes it at once.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class SharePopup : public engine::Component {
public:
    static constexpr float kCloseDelay = 2.0f;  // seconds after the button

    engine::Handle<engine::GameObject> ShareDescriptionText;  // authored; nothing changes it

    static void describe(engine::TypeBuilder<SharePopup>& t);

    void ShareBtnClicked();
    void Close_ShareBtnClicked();
    void ClosePopup();
    void AssignShareDescriptionText() {}
};

}  // namespace game
