#pragma once
// Loads a scene by name when told to: lets authored buttons move between tool and test scenes
// without code.

#include <string>

#include "engine/core/Component.h"

namespace engine {

class SceneSwitch : public Component {
public:
    static void describe(TypeBuilder<SceneSwitch>& t);

    // At the end of this frame, through the world's scene manager. A name not in the build is
    // logged and ignored.
    void loadScene(const std::string& name);
};

// Registers the scene components under the names scene files use.
void registerSceneComponents();

}  // namespace engine
