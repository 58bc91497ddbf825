// The shared preference accessors of both flows: fresh-install defaults, which keys they share
// and which they keep apart.

#include "game/state/GameEnumsManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/GameEnums.h"
#include "game/state/StaticVariables.h"

namespace {

using game::GameEnums;
using game::GameEnumsManager;

struct Store {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
};

TEST(GameEnumsManager, FreshInstallReadsDefaultsWithoutCreatingKeys) {
    Store s;
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), 1);
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");
    EXPECT_EQ(GameEnumsManager::LatestGunUnlocked(), 0);
    EXPECT_EQ(GameEnumsManager::PlayerName(), "YOU");
    EXPECT_EQ(GameEnumsManager::ShowDoctor(), 0);
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
    EXPECT_EQ(GameEnums::DailyRewardDays(), 0);
    EXPECT_EQ(GameEnums::SkipLevelVideoPrefs(), 3);
    EXPECT_EQ(game::CashUpdateManager::GetCoins(), 0);
    for (const char* key : {"coins", "levels", "vehicle", "latestgununlocked", "playername",
                            "doctor", "dailyrewarddays", "skiplevelpref", "TotalCoins"})
        EXPECT_FALSE(s.prefs.hasKey(key)) << key;
}

TEST(GameEnumsManager, SettersStoreUnderTheSharedKeys) {
    Store s;
    GameEnumsManager::TotalCoins(-40);  // no range check
    GameEnums::LevelsUnlocked(7);
    GameEnumsManager::LatestGunUnlocked(3);
    GameEnums::PlayerName("Ann");
    GameEnumsManager::ShowDoctor(2);
    GameEnums::DailyRewardDays(5);
    GameEnums::SkipLevelVideoPrefs(0);
    EXPECT_EQ(s.prefs.getInt("coins"), -40);
    EXPECT_EQ(GameEnums::TotalCoins(), -40);
    EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), 7);
    EXPECT_EQ(s.prefs.getInt("latestgununlocked"), 3);
    EXPECT_EQ(GameEnumsManager::PlayerName(), "Ann");
    EXPECT_EQ(s.prefs.getInt("doctor"), 2);
    EXPECT_EQ(s.prefs.getInt("dailyrewarddays"), 5);
    EXPECT_EQ(GameEnums::SkipLevelVideoPrefs(), 0);
}

TEST(GameEnumsManager, VehicleDefaultsDifferUntilTheFirstWrite) {
    Store s;
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
    GameEnums::VehiclesUnlocked("110");  // shorter than either default: stored as it is
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "110");
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110");
}

TEST(GameEnumsManager, ValuesOfTheWrongTypeReadAsTheirDefaults) {
    Store s;
    s.prefs.setString("coins", "500");
    s.prefs.setFloat("levels", 4.0f);
    s.prefs.setInt("vehicle", 11111);
    s.prefs.setInt("playername", 1);
    s.prefs.setString("skiplevelpref", "1");
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), 1);
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
    EXPECT_EQ(GameEnums::PlayerName(), "YOU");
    EXPECT_EQ(GameEnums::SkipLevelVideoPrefs(), 3);
}

TEST(GameEnumsManager, TheTwoFlowsKeepSeparateCoinAndLevelCounters) {
    Store s;
    GameEnumsManager::TotalCoins(250);
    GameEnumsManager::LevelsUnlocked(9);
    EXPECT_EQ(game::CashUpdateManager::GetCoins(), 0);
    EXPECT_FALSE(s.prefs.hasKey(game::StaticVariables::prefs_Lvls));

    s.prefs.setInt(game::StaticVariables::TotalCoins, 80);
    s.prefs.setInt(game::StaticVariables::prefs_Lvls, 3);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 250);
    EXPECT_EQ(GameEnums::LevelsUnlocked(), 9);
    EXPECT_EQ(game::CashUpdateManager::GetCoins(), 80);
}

TEST(GameEnumsManager, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
    engine::World world;
    GameEnumsManager::TotalCoins(10);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
}

}  // namespace
