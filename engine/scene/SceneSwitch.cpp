/*
 * Offers scene loading to authored data as the method "LoadScene"; the component keeps no state
 * and passes the name on to the world's scene manager.
 */
#include "engine/scene/SceneSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {

void SceneSwitch::describe(TypeBuilder<SceneSwitch>& t) {
    t.method("LoadScene", &SceneSwitch::loadScene);
}

void SceneSwitch::loadScene(const std::string& name) {
    // of() needs an installed manager, so its absence is caught first and only warned about.
    if (world().services().find<SceneManager>() == nullptr) {
        log::warn("SceneSwitch:: no scene manager in this world");
        return;
    }
    SceneManager::of(world()).load(name);
}

void registerSceneComponents() {
    componentRegistry().add<SceneSwitch>("SceneSwitch");
}

}  // namespace engine
