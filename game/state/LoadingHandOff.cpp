/*
 * Plays the click, then fills the shared static before requesting the loading screen, because
 * Loading reads its target from there once its own delay has passed.
 */
#include "game/state/LoadingHandOff.h"

#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/SoundManager.h"

namespace game {

void LoadingHandOff::describe(engine::TypeBuilder<LoadingHandOff>& t) {
    t.field("sceneToLoad", &LoadingHandOff::sceneToLoad);
    t.method("Load", &LoadingHandOff::Load);
}

void LoadingHandOff::Load() {
    SoundManager::clickIfPresent();
    GameEnumsManager::_SceneToLoad = sceneToLoad;
    scenes::load(world(), kLoadingScene);
}

}  // namespace game
