#pragma once
// The front-end template's accessors. TotalCoins, LevelsUnlocked, VehiclesUnlocked and
// PlayerName share their keys with GameEnumsManager; only the fresh-install default of
// "vehicle" differs (ten guns here instead of five), so what an absent key reads as depends on
// which class asks. Static get/set pairs as in GameEnumsManager.

#include <string>
#include <string_view>

namespace game {

class GameEnums {
public:
    GameEnums() = delete;

    static constexpr std::string_view kDefaultVehicles = "1000000000";
    // Rewarded videos a level skip costs: the fresh-install value, and the count again after
    // every skip and every unlock by a completion.
    static constexpr int kSkipLevelVideos = 3;

    static int TotalCoins();
    static void TotalCoins(int value);
    static int LevelsUnlocked();
    static void LevelsUnlocked(int value);
    static std::string VehiclesUnlocked();
    static void VehiclesUnlocked(std::string_view value);
    static std::string PlayerName();
    static void PlayerName(std::string_view value);
    // "dailyrewarddays": daily rewards collected.
    static int DailyRewardDays();
    static void DailyRewardDays(int value);
    // "skiplevelpref": rewarded videos still to watch before the next level skip.
    static int SkipLevelVideoPrefs();
    static void SkipLevelVideoPrefs(int value);
};

}  // namespace game
