// The alternate flow's coin labels: a change is stored at once and the labels count from the old
// total to the new one over one second.

#include "game/state/CashUpdateManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

using game::CashUpdateManager;

// Ten of these frames make up the one-second count. The tests run eleven before reading a final
// total, so rounding in the summed time cannot leave the count just short.
constexpr float kFrame = 0.1f;

struct Screen {
    engine::World world;
    // Must stay declared after the world, whose services its initializer uses.
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::Text* labelA = nullptr;
    engine::Text* labelB = nullptr;
    CashUpdateManager* cash = nullptr;

    // Without tweens there is nothing to run a count over time, which the last test relies on.
    explicit Screen(bool withTweens = true) {
        if (withTweens) engine::Tweens::install(world);
        labelA = &world.createObject("CoinsA").addComponent<engine::Text>();
        labelB = &world.createObject("CoinsB").addComponent<engine::Text>();
        cash = &world.createObject("Cash").addComponent<CashUpdateManager>();
        cash->AvailCash_Text = {labelA, labelB};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
};

TEST(CashUpdateManager, TheLastCreatedIsTheInstance) {
    Screen s;
    EXPECT_EQ(CashUpdateManager::Instance.get(), s.cash);
    auto& second = s.world.createObject("Other").addComponent<CashUpdateManager>();
    EXPECT_EQ(CashUpdateManager::Instance.get(), &second);
    // The first manager is still alive, yet the instance ends up empty: it does not fall back to
    // an earlier one.
    s.world.destroy(second.gameObject());
    s.frames(1);
    EXPECT_FALSE(CashUpdateManager::Instance);
}

TEST(CashUpdateManager, SpendingStoresAtOnceAndCountsDownFromTheOldTotal) {
    Screen s;
    s.prefs.setInt("TotalCoins", 1000);
    s.cash->SetCoins(-400);
    EXPECT_EQ(s.prefs.getInt("TotalCoins"), 600);
    EXPECT_EQ(s.cash->tempcoins, 1000);
    EXPECT_EQ(s.prefs.getInt("coins", -1), -1);  // the main flow's total is untouched

    s.frames(5);
    // Half a second in, the label must lie strictly between the totals. The exact number is left
    // open, so the test does not depend on the easing curve.
    const int midway = std::stoi(s.labelA->text);
    EXPECT_LT(midway, 1000);
    EXPECT_GT(midway, 600);
    EXPECT_EQ(s.labelB->text, s.labelA->text);

    s.frames(6);
    EXPECT_EQ(s.labelA->text, "600");
    EXPECT_EQ(s.labelB->text, "600");
}

TEST(CashUpdateManager, FirstUpdateCountsUpFromZero) {
    Screen s;
    s.prefs.setInt("TotalCoins", 200);
    // Nothing was counted before, so the count starts from 0 although 200 is stored. An even count
    // would show about 20 after this first frame.
    s.cash->UpdateCash();
    s.frames(1);
    EXPECT_LT(std::stoi(s.labelA->text), 50);
    s.frames(10);
    EXPECT_EQ(s.labelA->text, "200");
}

TEST(CashUpdateManager, ANewChangeTakesOverARunningCount) {
    Screen s;
    s.cash->SetCoins(100);
    s.frames(5);
    s.cash->SetCoins(50);  // counts on from the stored 100, not from the label
    EXPECT_EQ(s.cash->tempcoins, 100);
    s.frames(1);
    // The first count was still below 100, so a smaller number here would mean that it still
    // writes to the label. The new one runs from 100 to 150.
    EXPECT_GE(std::stoi(s.labelA->text), 100);
    s.frames(10);
    EXPECT_EQ(s.labelA->text, "150");
}

TEST(CashUpdateManager, WithoutTweensOrLabelsItStillStoresAndShows) {
    Screen s(false);
    s.cash->SetCoins(30);
    // Read with no frame stepped: the final total has to appear at once.
    EXPECT_EQ(s.labelA->text, "30");
    s.world.destroy(s.labelB->gameObject());
    s.frames(1);
    s.cash->SetCashValue(-5);  // a gone label is skipped
    EXPECT_EQ(s.labelA->text, "-5");
}

}  // namespace
