/*
 * Makes the component classes of the engine's modules, then those of the game, known to scene
 * files, once per process.
 */
#include "app/Registration.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/PrefWriter.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneSwitch.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"

namespace app {

void registerAllComponents() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations run, so a call made from inside one of them would return at
    // once instead of registering twice.
    registered = true;
    engine::registerUiComponents();
    engine::registerAudioComponents();
    engine::registerAnimationComponents();
    engine::registerPhysicsComponents();
    engine::registerRenderComponents();
    engine::registerPrefsComponents();
    engine::registerSceneComponents();
    game::registerGameComponents();
}

}  // namespace app
