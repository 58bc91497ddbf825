// Achievements and personal bests: kept in the store across runs, each achievement announced
// once, bests replaced only by better results, and a damaged store or list never breaks a win.

#include "game/rewards/Records.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/RunValues.h"
#include "tests/support/Assets.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceEvents.h"

namespace {

namespace records = game::records;

// A run of the game on `store`: its services and the shipped achievements.
struct GameRun {
    // The services live in this world, so the reference from prefs() is valid only as long as the
    // run is.
    engine::World world;
    // The store is handed over to the world, and the asset root given to the scene manager decides
    // which achievements list is read: here the shipped one.
    explicit GameRun(std::unique_ptr<engine::Prefs> store) {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::move(store)});
        engine::SceneManager::install(world, test_support::gameAssets());
    }
    // The destructor body runs before the members are destroyed, so the run values are reset while
    // the world still exists. Without the reset, values kept outside the world would carry over
    // into the next run or test.
    ~GameRun() { game::resetRunValues(); }
    engine::Prefs& prefs() { return world.services().get<engine::Prefs>(); }
};

// No misses is what makes a win count towards cleanwins. The limit is fixed at 30 s, so 20 s left
// means the level took 10 s.
records::LevelResult cleanWin(int level, float secondsLeft, int shots) {
    return {
        .level = level, .shots = shots, .misses = 0, .secondsLeft = secondsLeft, .timeLimit = 30};
}

// Taking the events also empties the trace, so each call returns just the toasts since the
// previous call. That is why a second call can check that nothing new was announced.
std::vector<std::string> toasts(test_support::TraceEvents& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.take())
        out.emplace_back(e.text("text"));
    return out;
}

TEST(Records, AnAchievementIsEarnedOnceAndOnlyOnceAcrossTwoRuns) {
    // Declared first and so destroyed last: the second run closes its database before the
    // directory goes away.
    test_support::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    test_support::TraceEvents trace("toast");
    {
        // The inner scope ends the first run, which closes its store before the second run opens
        // the same file.
        GameRun first(engine::SqlitePrefs::open(path));
        records::levelWon(first.world, cleanWin(1, 20.0f, 3));
        EXPECT_EQ(toasts(trace), std::vector<std::string>{"Achievement: Sharpshooter"});
        // An identical win raises the clean win count to 2 although its achievement is not
        // announced again.
        records::levelWon(first.world, cleanWin(1, 20.0f, 3));
        EXPECT_TRUE(toasts(trace).empty()) << "again in the same run";
    }
    GameRun second(engine::SqlitePrefs::open(path));
    // Both values are read before the second run records anything, so they can only have come from
    // the file.
    EXPECT_EQ(second.prefs().getString("ach_sharpshooter", ""), "true");
    EXPECT_EQ(second.prefs().getInt("cleanwins", 0), 2);
    records::levelWon(second.world, cleanWin(2, 20.0f, 3));
    EXPECT_TRUE(toasts(trace).empty()) << "the next run";
    // The count goes on from the stored 2 to 3 even though the achievement is long earned.
    EXPECT_EQ(second.prefs().getInt("cleanwins", 0), 3);
}

TEST(Records, BestsFallOnlyToBetterResults) {
    GameRun run(std::make_unique<engine::MemoryPrefs>());
    // The rows depend on their order, since each win is compared with the bests left by the rows
    // before it. Seconds are rounded up to what the clock shows: 20.2 becomes 21, so 21.0 in the
    // third row is a tie, and 25.5 becomes 26.
    const struct {
        float secondsLeft;
        int shots;
        int bestTime, bestShots;
        bool newBest;
    } wins[] = {
        {20.2f, 5, 21, 5, false},  // the first result: the clock showed 21; nothing beaten
        {12.0f, 7, 21, 5, false},  // slower and more shots: both bests stay
        {21.0f, 6, 21, 5, false},  // the same shown time beats nothing
        {25.5f, 6, 26, 5, true},   // a better time alone is a new best
        {3.0f, 4, 26, 4, true},    // fewer shots alone too
    };
    for (const auto& w : wins) {
        SCOPED_TRACE(std::to_string(w.secondsLeft) + " s, " + std::to_string(w.shots) + " shots");
        // One miss in each result keeps the clean win count at zero, which the end of the test
        // checks.
        const records::LevelResult r{.level = 4,
                                     .shots = w.shots,
                                     .misses = 1,
                                     .secondsLeft = w.secondsLeft,
                                     .timeLimit = 30};
        // The result reaches callers in two ways, as the return value and as lastWinSetNewBest,
        // and the two must agree after each win.
        EXPECT_EQ(records::levelWon(run.world, r), w.newBest);
        EXPECT_EQ(records::lastWinSetNewBest, w.newBest);
        EXPECT_EQ(records::bestTime(4), w.bestTime);
        EXPECT_EQ(records::bestShots(4), w.bestShots);
    }
    // The marker for no result is -1, because 0 could be a real best for a win on the last
    // instant.
    EXPECT_EQ(records::bestTime(5), -1) << "a level never won";
    EXPECT_EQ(run.prefs().getInt("cleanwins", 0), 0) << "every win had a miss";
}

TEST(Records, CountsFromTheGamesOwnProgressEarnTheirAchievements) {
    GameRun run(std::make_unique<engine::MemoryPrefs>());
    engine::Prefs& prefs = run.prefs();
    test_support::TraceEvents trace("toast");
    // One step short on both counts: four of five vehicles and 999 of 1000 coins.
    prefs.setString("vehicle", "11110");
    prefs.setInt("coins", 999);
    records::checkProgress(run.world);
    EXPECT_TRUE(toasts(trace).empty());
    // Both thresholds are crossed before a single check, so one call has to announce two
    // achievements, in the order expected below.
    prefs.setString("vehicle", "11111");
    prefs.setInt("coins", 1000);
    records::checkProgress(run.world);
    EXPECT_EQ(toasts(trace),
              (std::vector<std::string>{"Achievement: Armoury", "Achievement: Saver"}));

    // Nine levels with three stars stored, and a tenth won with three stars now: earned at the
    // win, before the level complete screen stores the stars.
    prefs.setString("0000000000", "3333333330");
    // The stored string still has 0 for level 10, so counting it alone gives nine. The win itself
    // supplies the tenth: 28 s left of 30 is well over half the limit. The two misses keep
    // Sharpshooter out of the expected list.
    records::levelWon(run.world, {.level = 10,
                                  .shots = 9,
                                  .misses = 2,
                                  .secondsLeft = 28.0f,
                                  .timeLimit = 30,
                                  .secondChance = true});
    EXPECT_EQ(toasts(trace),
              (std::vector<std::string>{"Achievement: Star collector", "Achievement: On the range",
                                        "Achievement: Halfway there", "Achievement: Comeback",
                                        "Achievement: Quick draw"}));
    EXPECT_EQ(prefs.getInt("highestwon", 0), 10);
}

// A shot's frame writes nothing but a newly earned achievement: the count waits for the level's
// end.
TEST(Records, BottlesAreCountedInMemoryAndStoredWhenTheLevelEnds) {
    GameRun run(std::make_unique<engine::MemoryPrefs>());
    engine::Prefs& prefs = run.prefs();
    // Seeded before the write trace starts, so this write is not among those counted below.
    prefs.setInt("bottlesbroken", 97);
    test_support::TraceEvents writes("pref");
    records::bottleBroken(run.world);
    records::bottleBroken(run.world);
    EXPECT_EQ(prefs.getString("ach_first_bottle", ""), "true");
    // Two bottles were broken but one write was made. A second write would mean the bottle count
    // was stored during play.
    EXPECT_EQ(writes.take().size(), 1u) << "only the achievement";
    // The third bottle makes 97 + 3 = 100. The achievement must look at stored and pending bottles
    // together, as the stored number is still 97 here.
    records::bottleBroken(run.world);
    EXPECT_EQ(prefs.getString("ach_glass_breaker", ""), "true") << "97 stored and 3 counted";
    records::flushCounts();
    EXPECT_EQ(prefs.getInt("bottlesbroken", 0), 100);
    // The first flush has to clear the pending count. If it did not, this one would add the same
    // three bottles again and store 103.
    records::flushCounts();
    EXPECT_EQ(prefs.getInt("bottlesbroken", 0), 100);
}

TEST(Records, ADamagedListOrStoreNeverBreaksAWin) {
    test_support::TempDir dir;
    // Four entries are unusable, for an empty id, an unknown kind, a target of 0 and a bare number
    // in place of an object. Each is dropped by itself, so the good entry between them still
    // loads.
    dir.write("records/achievements.json", R"({"achievements": [
        {"id": "", "kind": "bottles", "target": 1},
        {"id": "x", "kind": "unknown", "target": 1},
        {"id": "y", "kind": "bottles", "target": 0},
        {"id": "ok", "title": "Ok", "kind": "bottles", "target": 2}, 7]})");
    // The world is set up by hand because GameRun reads the shipped assets, while this test needs
    // its own directory as the asset root.
    app::registerAllComponents();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    engine::SceneManager::install(world, dir.path());
    ASSERT_EQ(records::achievements(world).size(), 1u);
    engine::Prefs& prefs = world.services().get<engine::Prefs>();
    // Text where a number belongs has to count as zero, so that two bottles reach the target of 2.
    // The negative best below must likewise give way to the 10 s of the win.
    prefs.setString("bottlesbroken", "lots");
    prefs.setInt("besttime3", -40);
    records::bottleBroken(world);
    records::bottleBroken(world);
    EXPECT_EQ(prefs.getString("ach_ok", ""), "true");
    records::levelWon(world, cleanWin(3, 10.0f, 2));
    EXPECT_EQ(records::bestTime(3), 10);
    // This test loaded its own list, so it is dropped here before another test in the same process
    // expects the shipped one. The run values are reset by hand as there is no GameRun to do it.
    records::forgetAuthored();
    game::resetRunValues();
}

}  // namespace
