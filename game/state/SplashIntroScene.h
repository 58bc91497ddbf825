#pragma once
// The first screen: shows the splash art for a moment, then loads the next scene by name.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SplashIntroScene : public engine::Component {
public:
    std::string nextSceneName;
    float timeToLoadNextScene = 0.0f;  // scaled seconds

    static void describe(engine::TypeBuilder<SplashIntroScene>& t);

    void onStart() override;

    // A name missing from the build is refused by the scene manager; the splash then stays.
    void LoadNextScene();
};

}  // namespace game
