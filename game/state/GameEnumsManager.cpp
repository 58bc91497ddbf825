#include "game/state/GameEnumsManager.h"

#include "game/state/PrefStore.h"

namespace game {

int GameEnumsManager::TotalCoins() {
    return prefstore::getInt("coins", 0);
}
void GameEnumsManager::TotalCoins(int value) {
    prefstore::setInt("coins", value);
}

int GameEnumsManager::LevelsUnlocked() {
    return prefstore::getInt("levels", 1);
}
void GameEnumsManager::LevelsUnlocked(int value) {
    prefstore::setInt("levels", value);
}

std::string GameEnumsManager::VehiclesUnlocked() {
    return prefstore::getString("vehicle", kDefaultVehicles);
}
void GameEnumsManager::VehiclesUnlocked(std::string_view value) {
    prefstore::setString("vehicle", value);
}

int GameEnumsManager::LatestGunUnlocked() {
    return prefstore::getInt("latestgununlocked", 0);
}
void GameEnumsManager::LatestGunUnlocked(int value) {
    prefstore::setInt("latestgununlocked", value);
}

std::string GameEnumsManager::PlayerName() {
    return prefstore::getString("playername", kDefaultPlayerName);
}
void GameEnumsManager::PlayerName(std::string_view value) {
    prefstore::setString("playername", value);
}

int GameEnumsManager::ShowDoctor() {
    return prefstore::getInt("doctor", 0);
}
void GameEnumsManager::ShowDoctor(int value) {
    prefstore::setInt("doctor", value);
}

}  // namespace game
