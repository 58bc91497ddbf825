/*
 * Sets up the level selection at creation and answers its buttons. The stored unlock count decides
 * locks and markers, then the page action or the daily bonus takes over. The page buttons move
 * index through levelsObj, and a tap on an icon leaves its number in
 * GameEnumsManager::currentLevelNumber before the gun shop scene loads.
 */
#include "game/screens/LevelSelectionController.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/DailyBonusController.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// Indices out of range and dead handles are passed over, so callers may hand in -1 or a list
// shorter than the level count.
void setActiveAt(const std::vector<engine::Handle<engine::GameObject>>& objects, int at,
                 bool active) {
    if (at < 0 || static_cast<std::size_t>(at) >= objects.size()) return;
    if (engine::GameObject* o = objects[static_cast<std::size_t>(at)].get()) o->setActive(active);
}

}  // namespace

void LevelSelectionController::describe(engine::TypeBuilder<LevelSelectionController>& t) {
    t.field("levelsObj", &LevelSelectionController::levelsObj);
    t.field("index", &LevelSelectionController::index);
    t.field("LockImages", &LevelSelectionController::LockImages);
    t.field("greenBtn", &LevelSelectionController::greenBtn);
    t.field("totalCoinsText", &LevelSelectionController::totalCoinsText);
    t.field("TotalLevelNo", &LevelSelectionController::TotalLevelNo);
    t.field("levelCount", &LevelSelectionController::levelCount);
    t.field("backBtn", &LevelSelectionController::backBtn);
    t.method("LevelLockCheck", &LevelSelectionController::LevelLockCheck);
    t.method("NextBtnclicked", &LevelSelectionController::NextBtnclicked);
    t.method("PrevBtnClicked", &LevelSelectionController::PrevBtnClicked);
    t.method("LevelIconClicked", &LevelSelectionController::LevelIconClicked);
    t.method("LockImgClicked", &LevelSelectionController::LockImgClicked);
    t.method("BackBtnClicked", &LevelSelectionController::BackBtnClicked);
}

void LevelSelectionController::onCreate() {
    // Published first, so the calls below can already reach this screen through Instance.
    Instance = handle<LevelSelectionController>();
    LevelCompleteManager::restartMenuMusicIfBack();
    if (engine::Text* label = totalCoinsText.get()) {
        label->text = std::to_string(GameEnumsManager::TotalCoins());
    }
    LevelLockCheck();
    // The page action checks the daily bonus; a run begun on this screen, without the
    // configuration, checks it here. The panel's controller is created before this screen's (it
    // comes first in the scene), so it is there to ask.
    if (ORVENConfigs* live = ORVENConfigs::instance.get()) {
        live->RunActions(ORVENConfigs::Pagetype::levelselection, 0, 0);
    } else {
        ShowDailyRewards();
    }
}

void LevelSelectionController::LevelLockCheck() {
    levelCount = GameEnumsManager::LevelsUnlocked();
    // k counts from 0. With levelCount 3 and TotalLevelNo 5, entries 3 and 4 keep their locks,
    // while entries 0 to 2 lose theirs and get a marker; the line after the loop then takes the
    // marker off entry 2 again. Markers of locked levels are not touched.
    for (int k = 0; k < TotalLevelNo; ++k) {
        if (k >= levelCount) {
            setActiveAt(LockImages, k, true);
        } else {
            setActiveAt(LockImages, k, false);
            setActiveAt(greenBtn, k, true);
        }
    }
    // The newest unlocked level is still to be passed; above TotalLevelNo it has no icon.
    if (levelCount - 1 < TotalLevelNo) setActiveAt(greenBtn, levelCount - 1, false);
}

void LevelSelectionController::NextBtnclicked() {
    SoundManager::clickIfPresent();
    // With three pages, index 1 may still step to 2, but 2 + 1 >= 3 returns and leaves the last
    // page showing. An empty list returns here too.
    if (index + 1 >= static_cast<int>(levelsObj.size())) return;
    setActiveAt(levelsObj, index + 1, true);
    setActiveAt(levelsObj, index, false);
    // Moved last, because both calls above count from the page being left.
    ++index;
}

void LevelSelectionController::PrevBtnClicked() {
    SoundManager::clickIfPresent();
    if (index <= 0) return;
    setActiveAt(levelsObj, index - 1, true);
    setActiveAt(levelsObj, index, false);
    --index;
}

void LevelSelectionController::LevelIconClicked(int lvlNum) {
    SoundManager::clickIfPresent();
    GameEnumsManager::currentLevelNumber = lvlNum;
    scenes::load(world(), scenes::kGunShop);
}

void LevelSelectionController::LockImgClicked() {
    SoundManager::clickIfPresent();
}

void LevelSelectionController::BackBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kMenu);
}

}  // namespace game
