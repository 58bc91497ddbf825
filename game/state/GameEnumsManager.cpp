/*
 * Keeps no copy of the progress: each getter asks prefstore at the moment of the call, so a
 * setter's effect shows in the very next read. The coin and level getters raise a value that is
 * too low on its way out, while the setters pass on what they are given unchecked. AddCoins builds
 * on this pair, as a corrected read, a capped sum and a write.
 */
#include "game/state/GameEnumsManager.h"

#include <string>

#include "engine/core/Saturating.h"
#include "engine/log/Log.h"
#include "game/state/PrefStore.h"

namespace game {

int GameEnumsManager::TotalCoins() {
    const int stored = prefstore::getInt("coins", 0);
    if (stored >= 0) return stored;
    // Read as the nearest sane value; the store keeps what it holds until the game writes.
    engine::log::warn("coins:: a stored total of " + std::to_string(stored) + " reads as 0");
    return 0;
}
void GameEnumsManager::TotalCoins(int value) {
    prefstore::setInt("coins", value);
}

int GameEnumsManager::LevelsUnlocked() {
    // A store without the key gives 1, so the first level is open before anything has been
    // written.
    const int stored = prefstore::getInt("levels", 1);
    if (stored >= 1) return stored;
    engine::log::warn("levels:: a stored count of " + std::to_string(stored) + " reads as 1");
    return 1;
}

void GameEnumsManager::AddCoins(int coins) {
    // The sum starts from the corrected total: with -50 stored, adding 20 writes 20, and the
    // negative value is gone from the store.
    TotalCoins(engine::saturatingAdd(TotalCoins(), coins));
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
