#include "game/remote/ORVENConfigs.h"

#include <string>

#include "engine/app/Toasts.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelSelectionController.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"

namespace game {

void ORVENConfigs::describe(engine::TypeBuilder<ORVENConfigs>&) {}

void ORVENConfigs::onCreate() {
    instance = handle<ORVENConfigs>();
}

void ORVENConfigs::AddCoinsInPages(int coins) {
    const int total = GameEnumsManager::TotalCoins() + coins;
    GameEnumsManager::TotalCoins(total);
    engine::log::debug("AddCoinsInPages:: " + std::to_string(total));
    // The first live screen with a coin label shows it; the menu joins this list when it is
    // built.
    engine::Text* label = nullptr;
    if (LevelSelectionController* levels = LevelSelectionController::Instance.get()) {
        label = levels->totalCoinsText.get();
    } else if (UpgradeManager* shop = UpgradeManager::Instance.get()) {
        label = shop->totalCoinsText.get();
    }
    if (label != nullptr) label->text = std::to_string(total);
}

void ORVENConfigs::ShowToast(std::string_view mystr) {
    if (engine::Toasts* toasts = engine::Toasts::find(world())) {
        toasts->show(mystr);
    } else {
        engine::log::info("toast:: " + std::string(mystr));
    }
}

}  // namespace game
