/*
 * Plays the click before asking for the scene, and ignores the load's result, so a refusal does
 * not come back to the button.
 */
#include "game/state/SceneButton.h"

#include "game/state/SceneLoads.h"
#include "game/state/SoundManager.h"

namespace game {

void SceneButton::describe(engine::TypeBuilder<SceneButton>& t) {
    t.method("LoadScene", &SceneButton::LoadScene);
}

void SceneButton::LoadScene(const std::string& name) {
    SoundManager::clickIfPresent();
    scenes::load(world(), name);
}

}  // namespace game
