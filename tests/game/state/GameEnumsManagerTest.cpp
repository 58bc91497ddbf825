// The shared preference accessors of both flows: fresh-install defaults, which keys they share
// and which they keep apart.

#include "game/state/GameEnumsManager.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/GameEnums.h"
#include "game/state/StaticVariables.h"

namespace {

using game::GameEnums;
using game::GameEnumsManager;

// Runs the static accessors against an in-memory preference store registered as a service of a
// fresh world. The accessors take no store argument, so a test must build its Store before calling
// them, and what it writes is gone with that world. Most checks write through one class and read
// through another, or through the raw store, to show which key a value really lives under. The
// table test then seeds damaged totals and compares what an accessor reports with what the store
// still holds.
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
    // A read must not save its default. The two classes have different vehicle defaults, so a read
    // that created the key would impose one flow's default on the other.
    for (const char* key : {"coins", "levels", "vehicle", "latestgununlocked", "playername",
                            "doctor", "dailyrewarddays", "skiplevelpref", "TotalCoins"})
        EXPECT_FALSE(s.prefs.hasKey(key)) << key;
}

TEST(GameEnumsManager, SettersStoreUnderTheSharedKeys) {
    Store s;
    GameEnumsManager::TotalCoins(-40);  // stored as given; see the sane-range test
    // Levels and the player name are written through one class and read back through the other,
    // which passes only if both use the same key.
    GameEnums::LevelsUnlocked(7);
    GameEnumsManager::LatestGunUnlocked(3);
    GameEnums::PlayerName("Ann");
    GameEnumsManager::ShowDoctor(2);
    GameEnums::DailyRewardDays(5);
    GameEnums::SkipLevelVideoPrefs(0);
    EXPECT_EQ(s.prefs.getInt("coins"), -40);
    // The raw store still holds -40; the accessor raises it to 0 only in what it returns.
    EXPECT_EQ(GameEnums::TotalCoins(), 0);
    EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), 7);
    EXPECT_EQ(s.prefs.getInt("latestgununlocked"), 3);
    EXPECT_EQ(GameEnumsManager::PlayerName(), "Ann");
    EXPECT_EQ(s.prefs.getInt("doctor"), 2);
    EXPECT_EQ(s.prefs.getInt("dailyrewarddays"), 5);
    EXPECT_EQ(GameEnums::SkipLevelVideoPrefs(), 0);
}

TEST(GameEnumsManager, VehicleDefaultsDifferUntilTheFirstWrite) {
    Store s;
    // With no key stored, each class answers with its own default: five slots here, ten in the
    // other.
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
    GameEnums::VehiclesUnlocked("110");  // shorter than either default: stored as it is
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "110");
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110");
}

TEST(GameEnumsManager, ValuesOfTheWrongTypeReadAsTheirDefaults) {
    Store s;
    // Nothing is converted between types: the text "500" is not parsed, 4.0 is not turned into
    // level 4 and the number 11111 does not become a vehicle string.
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
    // The 250 went under "coins", while this total is read from "TotalCoins", so neither wallet
    // sees the other's money.
    EXPECT_EQ(game::CashUpdateManager::GetCoins(), 0);
    EXPECT_FALSE(s.prefs.hasKey(game::StaticVariables::prefs_Lvls));

    // The same check in the other direction, with values that differ from those above so that a
    // mix-up would show.
    s.prefs.setInt(game::StaticVariables::TotalCoins, 80);
    s.prefs.setInt(game::StaticVariables::prefs_Lvls, 3);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 250);
    EXPECT_EQ(GameEnums::LevelsUnlocked(), 9);
    EXPECT_EQ(game::CashUpdateManager::GetCoins(), 80);
}

TEST(GameEnumsManager, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
    // This world has no preference service. The write of 10 vanishes without an error, so the read
    // after it gives the default 0.
    engine::World world;
    GameEnumsManager::TotalCoins(10);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(GameEnums::VehiclesUnlocked(), "1000000000");
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Stored totals may hold anything a damaged or edited store holds; a reward on top of them
// stops at the top, and what cannot be a count reads as the nearest one that can.
TEST(GameEnumsManager, TotalsSaturateAndCountsOutsideTheirRangeReadAsTheNearestSaneValue) {
    // One damaged or extreme total, the action applied to it and the outcome. The key also selects
    // the accessor that is read afterwards.
    struct Case {
        const char* what;
        const char* key;
        int stored;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the store as their argument.
        void (*act)(Store&);
        int reads;  // through the accessor, after act
        // Kept apart from the value read because correction happens on reading: a wallet of -40
        // reads as 0 while the store keeps -40.
        int holds;  // in the store, after act
        bool warned;
    };
    // Near the top, kMax - 10 plus 250 would overflow an int, so the sum has to stop at kMax. A
    // payment starts from the corrected reading and not from the raw number: with kMin stored,
    // adding 50 gives 0 + 50 = 50.
    const Case cases[] = {
        {"a reward near the top", "coins", kMax - 10,
         [](Store&) { GameEnumsManager::AddCoins(250); }, kMax, kMax, false},
        {"page coins near the top", "coins", kMax,
         [](Store&) { game::ORVENConfigs::AddCoinsInPages(100); }, kMax, kMax, false},
        {"the other flow's coins", "TotalCoins", kMax - 1,
         [](Store& s) {
             // SetCoins adds to the stored total instead of replacing it: kMax - 1 plus 5 stops at
             // kMax, where a plain set would leave 5.
             s.world.createObject("Cash").addComponent<game::CashUpdateManager>().SetCoins(5);
         },
         kMax, kMax, false},
        {"a negative wallet, only read", "coins", -40, [](Store&) {}, 0, -40, true},
        {"a negative wallet, then paid", "coins", kMin,
         [](Store&) { GameEnumsManager::AddCoins(50); }, 50, 50, true},
        {"no level at all, only read", "levels", kMin, [](Store&) {}, 1, kMin, true},
        {"level zero", "levels", 0, [](Store&) {}, 1, 0, true},
        {"one more level at the top", "levels", kMax,
         [](Store&) {
             // The level setter stores what it is given, so the caller does the saturating
             // addition itself.
             GameEnums::LevelsUnlocked(engine::saturatingAdd(GameEnums::LevelsUnlocked(), 1));
         },
         kMax, kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store s;
        s.prefs.setInt(c.key, c.stored);
        // Capturing starts after the seeding and lasts through the read below, so a warning from
        // either the action or the read is seen.
        engine::log::Capture capture;
        c.act(s);
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string key = c.key;
        const int reads = key == "coins"    ? GameEnumsManager::TotalCoins()
                          : key == "levels" ? GameEnumsManager::LevelsUnlocked()
                                            : game::CashUpdateManager::GetCoins();
        EXPECT_EQ(reads, c.reads);
        // Checked after the read on purpose: a read that wrote its corrected value back would fail
        // the rows where reads and holds differ.
        EXPECT_EQ(s.prefs.getInt(c.key), c.holds);
        // In the paid wallet row the store already holds 50 by the time of the read, so that
        // warning has to come from the action, which read kMin first.
        EXPECT_EQ(capture.contains("reads as", engine::log::Level::Warning), c.warned);
    }
}

// Covers both ends of the range and sums that must stay exact, such as kMin + kMax = -1, where the
// operands are extreme but the result fits.
TEST(Saturating, AdditionStopsAtTheEndsOfTheRange) {
    const struct {
        int a, b, sum;
    } cases[] = {{1, 2, 3},        {kMax, 1, kMax},  {kMax, kMax, kMax},
                 {kMin, -1, kMin}, {kMin, kMax, -1}, {-5, 3, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
