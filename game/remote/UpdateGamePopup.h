#pragma once
// The update popup the configuration shows when the installed version is neither current one:
// okay opens the game's page in the store, both buttons close it.

#include "engine/core/Component.h"

namespace game {

class UpdateGamePopup : public engine::Component {
public:
    static void describe(engine::TypeBuilder<UpdateGamePopup>& t);

    void OkayBtnClicked();
    void CloseBtnClicked();
};

}  // namespace game
