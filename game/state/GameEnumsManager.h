#pragma once
// The main flow's persisted progress and the values its screens hand to one another. Each
// property is a static get/set pair on the preference store (the getter without an argument,
// the setter with one); nothing is cached. A stored coin total below 0 reads as 0 and a level
// count below 1 as 1 (logged); the store keeps its value until the game writes one.

#include <string>
#include <string_view>

namespace game {

class GameEnumsManager {
public:
    GameEnumsManager() = delete;

    // Five guns with only the first owned, as the main flow's gun shop expects on a fresh
    // installation.
    static constexpr std::string_view kDefaultVehicles = "10000";
    static constexpr std::string_view kDefaultPlayerName = "YOU";

    // Hand-offs for the run, never stored.
    static inline int currentLevelNumber = 1;  // 1-based level being played
    // What "Loading_New" loads. The fresh value names no scene of the build, so the loading
    // screen opened without a target stays where it is.
    static constexpr std::string_view kNoSceneToLoad = "MenuScene";
    static inline std::string _SceneToLoad{kNoSceneToLoad};  // NOLINT(bugprone-reserved-identifier)

    // "coins": the main flow's coin total.
    static int TotalCoins();
    static void TotalCoins(int value);
    // Adds to the total, stopping at the largest int rather than wrapping round.
    static void AddCoins(int coins);
    // "levels": highest 1-based level the player may start.
    static int LevelsUnlocked();
    static void LevelsUnlocked(int value);
    // "vehicle": owned-guns string, gun carIndex at character carIndex.
    static std::string VehiclesUnlocked();
    static void VehiclesUnlocked(std::string_view value);
    // "latestgununlocked": index of the gun bought or unlocked last.
    static int LatestGunUnlocked();
    static void LatestGunUnlocked(int value);
    // "playername".
    static std::string PlayerName();
    static void PlayerName(std::string_view value);
    // "doctor": times the doctor's introduction was confirmed; 0 means never.
    static int ShowDoctor();
    static void ShowDoctor(int value);
};

}  // namespace game
