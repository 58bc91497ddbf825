#pragma once
// A screen's music, named by its source on the sound player ("Sound_Menu", "Sound_InGameBG",
// ...): restarted from its beginning when the screen starts, after every other sound stops.

#include <string>

#include "engine/core/Component.h"

namespace game {

class ScreenMusic : public engine::Component {
public:
    std::string source;

    static void describe(engine::TypeBuilder<ScreenMusic>& t);

    // An unknown source name is logged and leaves the sounds as they are.
    void onStart() override;
};

}  // namespace game
