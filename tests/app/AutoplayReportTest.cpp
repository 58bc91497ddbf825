// The difficulty report: its sums on known plays, and the shipped levels' curve for the
// player-like bot on a fixed seed (a few plays per level, so the bands are those of groups of
// levels rather than of each one).

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/AutoplayReport.h"
#include "app/Registration.h"
#include "game/RunValues.h"
#include "game/level/HumanPlayer.h"
#include "tests/support/Assets.h"

namespace {

using app::LevelPlay;

TEST(DifficultyReport, SumsThePlaysOfALevel) {
    const struct {
        const char* what;
        std::vector<LevelPlay> plays;
        const char* line;
    } cases[] = {
        {"means over the wins only, the loss's figures left out",
         {{true, 10.0f, 2, 3}, {true, 5.5f, 0, 2}, {false, 0.0f, 0, 0}, {true, 3.2f, 1, 2}},
         "level 7: won 75%, seconds left 6.2, bullets spare 1.0, three stars 33%"},
        {"a third rounds down, two thirds up",
         {{true, 1.0f, 1, 3}, {false, 0.0f, 0, 0}, {false, 0.0f, 0, 0}},
         "level 7: won 33%, seconds left 1.0, bullets spare 1.0, three stars 100%"},
        {"no win: no means to give",
         {{false, 0.0f, 0, 0}, {false, 0.0f, 0, 0}},
         "level 7: won 0%, seconds left -, bullets spare -, three stars -"},
        {"no play at all", {}, "level 7: won 0%, seconds left -, bullets spare -, three stars -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::reportLine(app::summarise(7, c.plays)), c.line);
    }
    EXPECT_EQ(app::summarise(7, {{true, 1.0f, 1, 3}, {true, 1.0f, 1, 2}, {true, 1.0f, 1, 2}})
                  .threeStarWins,
              1);
}

TEST(DifficultyReport, EveryPlayHasItsOwnSeed) {
    EXPECT_NE(app::playSeed(1, 3, 0), app::playSeed(1, 3, 1));
    EXPECT_NE(app::playSeed(1, 3, 0), app::playSeed(1, 4, 0));
    EXPECT_NE(app::playSeed(1, 3, 0), app::playSeed(2, 3, 0));
    EXPECT_EQ(app::playSeed(5, 3, 2), app::playSeed(5, 3, 2));
}

std::optional<game::HumanTraits> shippedPerson() {
    app::registerAllComponents();
    std::string error;
    std::optional<game::HumanTraits> traits =
        game::readHumanTraits(std::string(BR_TEST_ASSET_DIR) + "/" + game::kHumanTraitsFile, error);
    EXPECT_TRUE(traits) << error;
    return traits;
}

struct ShippedCurve : testing::Test {
    ~ShippedCurve() override { game::resetRunValues(); }
};

TEST_F(ShippedCurve, APlayIsTheSameForItsSeedWhateverWasPlayedBefore) {
    const std::optional<game::HumanTraits> traits = shippedPerson();
    ASSERT_TRUE(traits);
    const auto alone = app::measureDifficulty(test_support::gameAssets(), *traits, 3, 11, 9, 9);
    const auto after = app::measureDifficulty(test_support::gameAssets(), *traits, 3, 11, 8, 9);
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(app::reportLine(alone[0]), app::reportLine(after[1]));
}

// The curve a player meets: the first levels all but always won, a fall from there, and the
// last levels won about half the time. Four plays of each level, so the shares are of five
// levels together (twenty plays).
TEST_F(ShippedCurve, TheLevelsGetHarderOnTheWay) {
    const std::optional<game::HumanTraits> traits = shippedPerson();
    ASSERT_TRUE(traits);
    constexpr int kRuns = 4;
    const auto levels = app::measureDifficulty(test_support::gameAssets(), *traits, kRuns, 1);
    ASSERT_EQ(levels.size(), 20u);
    std::string report;
    for (const auto& s : levels)
        report += app::reportLine(s) + "\n";
    SCOPED_TRACE(report);

    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(levels[static_cast<std::size_t>(n)].wins, kRuns) << "level " << n + 1;
    double share[4] = {};
    double stars[4] = {};
    for (std::size_t group = 0; group < 4; ++group) {
        int wins = 0;
        int threeStars = 0;
        for (std::size_t i = group * 5; i < group * 5 + 5; ++i) {
            wins += levels[i].wins;
            threeStars += levels[i].threeStarWins;
        }
        share[group] = wins / (5.0 * kRuns);
        stars[group] = wins > 0 ? static_cast<double>(threeStars) / wins : 0.0;
    }
    EXPECT_GE(share[0], 0.9);
    EXPECT_GE(share[3], 0.35);
    EXPECT_LE(share[3], 0.75);
    for (int g = 1; g < 4; ++g) {
        // No stretch of levels easier than the one before it, give or take a play or two.
        EXPECT_LE(share[g], share[g - 1] + 0.1) << "levels " << g * 5 + 1 << " to " << g * 5 + 5;
        EXPECT_LE(stars[g], stars[g - 1] + 0.1) << "three stars, levels " << g * 5 + 1 << " on";
    }
    EXPECT_GE(share[0] - share[3], 0.25) << "the last levels are not much harder than the first";
}

// The executable's runs: the report prints a line for each level, and the whole flow played like
// a person gets through the first level (which every player wins) before it stops at a loss.
TEST_F(ShippedCurve, TheExecutableReportsEveryLevelAndPlaysTheFlowLikeAPerson) {
    std::ostringstream out, err;
    ASSERT_EQ(app::runMain({"--difficulty-report", "--runs", "1", "--seed", "2"}, out, err), 0)
        << err.str();
    std::istringstream lines(out.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        EXPECT_EQ(line.rfind("level " + std::to_string(n) + ": won ", 0), 0u) << line;
        EXPECT_NE(line.find(", three stars "), std::string::npos) << line;
    }
    EXPECT_EQ(n, 20);

    std::ostringstream flow, flowErr;
    const int status = app::runMain({"--autoplay-all", "--human", "--seed", "2"}, flow, flowErr);
    EXPECT_TRUE(status == 0 || status == 1) << flowErr.str();
    EXPECT_EQ(flow.str().rfind("level 1: won", 0), 0u) << flow.str();
}

}  // namespace
