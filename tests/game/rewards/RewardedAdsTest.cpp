// What a reward button grants for a video, and when it grants nothing.

#include "game/rewards/RewardedAds.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Trace.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/ui/Image.h"
#include "game/level/Prelf.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/WatchVideoToUnlock.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelFailManager.h"
#include "game/state/GameEnums.h"
#include "game/state/GameEnumsManager.h"
#include "tests/game/rewards/FakeAds.h"
#include "tests/support/Words.h"

namespace {

using game::GameEnumsManager;
using game::RewardedAds;
using Type = RewardedAds::RewardType;

// Presses reward buttons against an advertising facade that keeps their callbacks until the test
// answers them, so the moment between request and reward can be examined. A test makes a button of
// one type, calls ShowRewardedAds() and then ads.answer(), which serves the oldest open request.
// The effect is read from the coin total, the toasts or the page the reward acts on. The fixture
// starts with 1000 coins, and its trace sink collects the toasts so that tests can also show that
// none appeared.
struct RewardButton : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::Toasts& toasts = engine::Toasts::install(world);
    std::vector<std::string> toastsShown;
    int traceSink = 0;

    RewardButton() {
        test_support::installGameWords(world);
        world.createObject("Configs").addComponent<game::ORVENConfigs>();
        GameEnumsManager::TotalCoins(1000);
        // The sink gets a view of the line, so emplace_back makes a string of its own to keep.
        // Unlike toasts.current(), the list also shows toasts that have since been replaced.
        traceSink = engine::trace::addSink([this](std::string_view line) {
            if (line.find("\"event\":\"toast\"") != std::string_view::npos)
                toastsShown.emplace_back(line);
        });
    }
    // The sink captured this fixture, so it must be removed before the fixture goes, or later
    // trace lines would reach a destroyed object.
    ~RewardButton() override { engine::trace::removeSink(traceSink); }

    RewardedAds& button(Type type, int coins = 0) {
        auto& b = world.createObject("RewardBtn").addComponent<RewardedAds>();
        b.rewardtype = type;
        b.videoRewardCoins = coins;
        return b;
    }
};

TEST_F(RewardButton, CoinGrantsCreditAndToastTheAmount) {
    struct Case {
        Type type;
        int coins;
        int credited;
    };
    for (const Case c : {Case{Type::coins, 200, 200}, Case{Type::doublesCoins, 50, 100}}) {
        // Sets the total back, so the second case starts from 1000 and not from the 1200 left by
        // the first. A doublesCoins button with 50 then ends at 1100, and its toast names the 100
        // credited, not the 50 on the button.
        GameEnumsManager::TotalCoins(1000);
        button(c.type, c.coins).ShowRewardedAds();
        ads.answer(true);
        EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000 + c.credited);
        EXPECT_EQ(toasts.current(), std::to_string(c.credited) + "Coins added Successfully.");
    }
}

TEST_F(RewardButton, TypesWithoutALiveTargetGrantNothing) {
    // The videos are watched to the end and the button carries 300 coins, yet this world has no
    // fail page, score screen or other target. The total must stay at 1000 instead of falling back
    // to a coin reward.
    for (Type type : {Type::getfullnitro, Type::extraLives, Type::lcFourTimesScore,
                      Type::watchVideoToUnlockUpgrade, Type::skipthisLevel, static_cast<Type>(9)}) {
        button(type, 300).ShowRewardedAds();
        ads.answer(true);
        EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000) << static_cast<int>(type);
    }
    EXPECT_TRUE(toastsShown.empty());
    EXPECT_FALSE(prefs.hasKey(game::WatchVideoToUnlock::kPrefKey));
}

TEST_F(RewardButton, ExtraLivesAnswersTheSecondChancePageOnShow) {
    engine::GameObject& page = world.createObject("prelevelfail");
    page.setActive(false);
    auto& bar = world.createObject("Bar", &page).addComponent<engine::Image>();
    // A partly filled bar makes the refill to 1 visible once the reward is taken.
    bar.fillAmount = 0.4f;
    auto& offer = page.addComponent<game::Prelf>();
    offer.progressbar = &bar;
    page.setActive(true);
    ASSERT_TRUE(offer.isPrelf);

    RewardedAds& b = button(Type::extraLives);
    b.ShowRewardedAds();
    // An unfinished video leaves the offer open, and the same button can ask again.
    ads.answer(false);
    EXPECT_TRUE(offer.isPrelf);
    b.ShowRewardedAds();
    ads.answer(true);
    EXPECT_FALSE(offer.isPrelf);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_TRUE(toastsShown.empty());
}

TEST_F(RewardButton, DoubleScorePaysTheCompleteScreensDoubleAndHidesItsButton) {
    engine::GameObject& screenObject = world.createObject("LevelComplete");
    auto& screen = screenObject.addComponent<game::LevelCompleteManager>();
    engine::GameObject& doubleBtn = world.createObject("doubleScoreBtn");
    screen.doubleScoreBtn = &doubleBtn;
    screen.doubleMyScore = 240;

    // The 5 coins on the button must not be paid. The reward copies the screen's 240 into
    // videoRewardCoins and credits it once, giving 1240. The value is already the double, so
    // doubling it again would give 1480.
    RewardedAds& b = button(Type::lcFourTimesScore, 5);
    b.ShowRewardedAds();
    ads.answer(false);
    EXPECT_TRUE(doubleBtn.activeSelf());
    b.ShowRewardedAds();
    ads.answer(true);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1240);
    EXPECT_EQ(b.videoRewardCoins, 240);
    EXPECT_FALSE(doubleBtn.activeSelf());
    EXPECT_EQ(toasts.current(), "240Coins added Successfully.");
}

TEST_F(RewardButton, SkipVideoCountsOnTheLiveFailScreen) {
    world.createObject("LevelFail").addComponent<game::LevelFailManager>();
    // The watched video takes the stored count from 3 to 2. It pays no coins, so no toast is
    // shown.
    game::GameEnums::SkipLevelVideoPrefs(3);
    button(Type::skipthisLevel).ShowRewardedAds();
    ads.answer(true);
    EXPECT_EQ(game::GameEnums::SkipLevelVideoPrefs(), 2);
    EXPECT_TRUE(toastsShown.empty());
}

TEST_F(RewardButton, AVideoNotWatchedToTheEndChangesNothing) {
    for (Type type : {Type::coins, Type::doublesCoins, Type::watchVideoToUnlockUpgrade}) {
        button(type, 50).ShowRewardedAds();
        ads.answer(false);
    }
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000);
    EXPECT_TRUE(toastsShown.empty());
}

TEST_F(RewardButton, EveryPressIsItsOwnRequest) {
    RewardedAds& b = button(Type::coins, 25);
    b.ShowRewardedAds();
    b.ShowRewardedAds();
    ASSERT_EQ(ads.videos.size(), 2u);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000);  // nothing before an answer
    // The first request is refused and the second granted, so only one 25 is added. The refusal
    // does not cancel the request still open.
    ads.answer(false);
    ads.answer(true);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1025);
}

TEST_F(RewardButton, AnAnswerForAButtonThatIsGoneIsDropped) {
    RewardedAds& b = button(Type::coins, 40);
    b.ShowRewardedAds();
    // The facade still holds the callback after the button is destroyed. Answering runs it, so it
    // has to notice that its button is gone. The reference b must not be used from here on.
    world.destroy(b.gameObject());
    world.step(0.1f);
    ads.answer(true);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000);
}

TEST_F(RewardButton, CoinsAreCreditedWithoutTheConfigurationObject) {
    world.forEachObject([&](engine::GameObject& o) {
        if (o.name() == "Configs") world.destroy(o);
    });
    // Lets a frame pass so that the configuration object is gone before the press. The credit must
    // not depend on it: 70 is still added, and only the toast is left out.
    world.step(0.1f);
    button(Type::coins, 70).ShowRewardedAds();
    ads.answer(true);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1070);
    EXPECT_TRUE(toastsShown.empty());
}

}  // namespace
