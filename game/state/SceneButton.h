#pragma once
// What a plain navigation button of a screen does: the click, then the scene it leads to.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SceneButton : public engine::Component {
public:
    static void describe(engine::TypeBuilder<SceneButton>& t);

    // At the end of this frame; a name missing from the build is logged and the screen stays.
    void LoadScene(const std::string& name);
};

}  // namespace game
