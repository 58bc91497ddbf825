#include "game/state/Loading.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"

namespace game {

void Loading::describe(engine::TypeBuilder<Loading>& t) {
    t.field("_goLoadingText", &Loading::_goLoadingText);
    t.method("ChangeScenewithDelay", &Loading::ChangeScenewithDelay);
}

void Loading::open(engine::World& world, std::string_view target) {
    GameEnumsManager::_SceneToLoad = target;
    scenes::load(world, scenes::kLoading);
}

void Loading::onStart() {
    ChangeScenewithDelay(kDelay);
}

void Loading::ChangeScenewithDelay(float Delay) {
    startRoutine(changeScene(Delay));
}

engine::Routine Loading::changeScene(float delay) {
    co_await engine::wait(delay);
    engine::log::info("Loading:: " + GameEnumsManager::_SceneToLoad);
    // A refused name leaves this screen up with its label as it is; nothing retries.
    _AsyncProcess = scenes::loadAsync(world(), GameEnumsManager::_SceneToLoad);
    if (_AsyncProcess != nullptr) _AsyncProcess->allowSceneActivation = true;
}

void Loading::onUpdate() {
    if (_AsyncProcess == nullptr) return;
    if (engine::Text* label = _goLoadingText.get()) {
        label->text = labelFor(_AsyncProcess->progress());
    }
}

std::string Loading::labelFor(float progress) {
    // The small allowance keeps float rounding from showing one percent less than the progress
    // really is (0.45 of 0.9 must read 50).
    const double percent = std::floor(static_cast<double>(progress) / 0.9 * 100.0 + 1e-4);
    return std::to_string(static_cast<int>(percent)) + "%";
}

}  // namespace game
