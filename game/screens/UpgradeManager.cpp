#include "game/screens/UpgradeManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/state/DigitString.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Loading.h"
#include "game/state/SceneLoads.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

void show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.get()) o->setActive(visible);
}

}  // namespace

void UpgradeManager::describe(engine::TypeBuilder<UpgradeManager>& t) {
    t.field("selectBtn", &UpgradeManager::selectBtn);
    t.field("buyBtn", &UpgradeManager::buyBtn);
    t.field("watchVideoBtn", &UpgradeManager::watchVideoBtn);
    t.field("totalCoinsText", &UpgradeManager::totalCoinsText);
    t.field("sceneToLoad", &UpgradeManager::sceneToLoad);
    t.method("CarUnlockCheck", &UpgradeManager::CarUnlockCheck);
    t.method("SelectBtnClicked", &UpgradeManager::SelectBtnClicked);
    t.method("BackBtnClicked", &UpgradeManager::BackBtnClicked);
}

void UpgradeManager::onCreate() {
    Instance = handle<UpgradeManager>();
    carIndex = GameEnumsManager::LatestGunUnlocked();
}

void UpgradeManager::onStart() {
    vehicleBoughtString = GameEnumsManager::VehiclesUnlocked();
    if (engine::Text* label = totalCoinsText.get()) {
        label->text = std::to_string(GameEnumsManager::TotalCoins());
    }
    CarUnlockCheck(0);
}

void UpgradeManager::CarUnlockCheck(int) {
    vehicleBoughtString = GameEnumsManager::VehiclesUnlocked();
    // Hiding the video button first makes its counter read the gun on show again when it is
    // shown.
    show(watchVideoBtn, false);
    const bool owned = digits::isOwned(vehicleBoughtString, carIndex);
    show(selectBtn, owned);
    show(buyBtn, !owned);
    show(watchVideoBtn, !owned);
}

void UpgradeManager::SelectBtnClicked() {
    SoundManager::clickIfPresent();
    Loading::open(world(), sceneToLoad);
}

void UpgradeManager::BackBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), kLevelSelectionScene);
}

}  // namespace game
