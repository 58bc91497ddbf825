/*
 * Holds no state of its own: coins, levels, name and the owned-guns setter forward to
 * GameEnumsManager, while the daily-reward and level-skip counts go straight to the preference
 * store.
 */
#include "game/state/GameEnums.h"

#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"

namespace game {

int GameEnums::TotalCoins() {
    return GameEnumsManager::TotalCoins();
}
void GameEnums::TotalCoins(int value) {
    GameEnumsManager::TotalCoins(value);
}

int GameEnums::LevelsUnlocked() {
    return GameEnumsManager::LevelsUnlocked();
}
void GameEnums::LevelsUnlocked(int value) {
    GameEnumsManager::LevelsUnlocked(value);
}

std::string GameEnums::VehiclesUnlocked() {
    // Reads the store directly so that this class's own default applies; the setter can forward
    // because a default matters only when reading.
    return prefstore::getString("vehicle", kDefaultVehicles);
}
void GameEnums::VehiclesUnlocked(std::string_view value) {
    GameEnumsManager::VehiclesUnlocked(value);
}

std::string GameEnums::PlayerName() {
    return GameEnumsManager::PlayerName();
}
void GameEnums::PlayerName(std::string_view value) {
    GameEnumsManager::PlayerName(value);
}

int GameEnums::DailyRewardDays() {
    return prefstore::getInt("dailyrewarddays", 0);
}
void GameEnums::DailyRewardDays(int value) {
    prefstore::setInt("dailyrewarddays", value);
}

int GameEnums::SkipLevelVideoPrefs() {
    // The default is returned, not stored, so the key stays absent until something sets it.
    return prefstore::getInt("skiplevelpref", kSkipLevelVideos);
}
void GameEnums::SkipLevelVideoPrefs(int value) {
    prefstore::setInt("skiplevelpref", value);
}

}  // namespace game
