#pragma once
// A button's way into a level or back through the loading screen: hands `sceneToLoad` to
// "Loading_New" and opens it, as the screens that leave through it do.

#include <string>

#include "engine/core/Component.h"

namespace game {

class LoadingHandOff : public engine::Component {
public:
    static constexpr const char* kLoadingScene = "Loading_New";

    std::string sceneToLoad;

    static void describe(engine::TypeBuilder<LoadingHandOff>& t);

    // Plays the click, sets GameEnumsManager::_SceneToLoad and loads the loading screen.
    void Load();
};

}  // namespace game
