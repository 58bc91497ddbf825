#include "game/screens/LevelSelectionController.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/SoundManager.h"

namespace game {

void LevelSelectionController::describe(engine::TypeBuilder<LevelSelectionController>& t) {
    t.field("totalCoinsText", &LevelSelectionController::totalCoinsText);
    t.method("LevelIconClicked", &LevelSelectionController::LevelIconClicked);
    t.method("BackBtnClicked", &LevelSelectionController::BackBtnClicked);
}

void LevelSelectionController::onCreate() {
    Instance = handle<LevelSelectionController>();
    if (engine::Text* label = totalCoinsText.get()) {
        label->text = std::to_string(GameEnumsManager::TotalCoins());
    }
}

void LevelSelectionController::LevelIconClicked(int lvlNum) {
    SoundManager::clickIfPresent();
    GameEnumsManager::currentLevelNumber = lvlNum;
    scenes::load(world(), "GunSelection_New");
}

void LevelSelectionController::BackBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), "MenuScene_New");
}

}  // namespace game
