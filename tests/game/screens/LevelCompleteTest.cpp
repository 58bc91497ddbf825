// The shipped level complete screen: the unlock rule, the coins and their labels after 0.2 s,
// the page action at 1.5 s, the star rating against the level's own time, and Next through the
// doctor card.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <limits>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/DoctorScript.h"
#include "game/level/GameManager.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/RewardedAds.h"
#include "game/screens/EffectStars.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelComplete_Tween.h"
#include "game/screens/LevelFailManager.h"
#include "game/state/GameEnums.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/StaticVariables.h"
#include "game/ui/TypeWriter.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/game/rewards/FakeAds.h"
#include "tests/game/screens/ScreenExits.h"
#include "tests/support/Assets.h"

namespace {

using game::GameEnumsManager;
using game::GameManager;
using game::LevelComplete_Tween;
using game::LevelCompleteManager;

constexpr float kFrame = 1.0f / 60.0f;
// No level has this number, so finding it still in levelNumber proves that the page action has not
// run.
constexpr int kNoPageAction = -1;

// The member order matters: prefs, scenes and shipped are built from assets and world, so those
// two come first and, as C++ destroys members in reverse, go last.
struct Screen {
    scene_test::TempAssets assets;
    engine::World world;
    // The world owns the store; this is only a reference to it. Being in memory, it starts empty
    // for each Screen, so a test can set prefs before open().
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SceneManager& scenes = engine::SceneManager::install(world, assets.root());
    // The screen itself comes from the shipped assets, while the scenes it leaves for are stubs in
    // the temporary folder. An exit can be checked without running the real menu.
    engine::AssetLibrary shipped{world, test_support::gameAssets()};
    game::ORVENConfigs* configs = nullptr;
    LevelCompleteManager* screen = nullptr;
    LevelComplete_Tween* stars = nullptr;

    Screen() {
        // Component types have to be registered before a scene file that names them is loaded.
        app::registerAllComponents();
        engine::Tweens::install(world);
        screens_test::stubScreenExits(assets, scenes);
        engine::GameObject& host = world.createObject("Configs");
        // The host has to outlive a scene change, because the tests that leave the screen read
        // configs afterwards.
        world.markPersistent(host);
        configs = &host.addComponent<game::ORVENConfigs>();
        configs->levelNumber = kNoPageAction;
    }
    // Table tests open one screen per case within a test.
    ~Screen() { game::resetRunValues(); }

    // Opens the screen after `level`, played against a limit of `limit` s with `left` s to spare,
    // and runs its first frame.
    void open(int level, int limit = 40, float left = 30.0f) {
        // These statics are what a finished level hands over. The screen reads them in its first
        // frame, so they are set before it is loaded.
        GameEnumsManager::currentLevelNumber = level;
        GameManager::timeLimitAtEnd = limit;
        GameManager::timeLeftAtEnd = left;
        std::vector<engine::Handle<engine::GameObject>> roots;
        std::string error;
        // The file is loaded directly rather than through the scene manager, so activeScene()
        // stays empty until a button leads away from the screen.
        ASSERT_TRUE(engine::loadSceneFile(world, shipped, shipped.scenePath("LevelComplete_New"),
                                          roots, error))
            << error;
        // Loaded roots are not yet part of the running world; they are attached first so that the
        // step below starts their components.
        for (const auto& h : roots)
            world.attach(*h);
        world.step(kFrame);
        screen = LevelCompleteManager::instance.get();
        stars = LevelComplete_Tween::Instance.get();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(stars, nullptr);
    }
    // Steps until `seconds` have passed since the screen's first frame.
    void runTo(float seconds) {
        // The target is world time, not a duration: runTo(0.25f) followed by runTo(1.45f) adds 1.2
        // s. The 1e-4 keeps a sum of frames that falls a hair short from costing one more frame.
        while (world.time().time + 1e-4 < seconds)
            world.step(kFrame);
    }
    // Presses a button of the screen as a tap would.
    void click(const std::string& button) {
        engine::GameObject* object = world.find("Canvas/" + button);
        ASSERT_NE(object, nullptr) << button;
        object->getComponent<engine::Button>()->click();
    }
    std::string label(const engine::Handle<engine::Text>& text) const { return text->text; }
    std::string starString() const {
        // The fallback text makes a key that was never written distinguishable from any rating
        // string.
        return prefs.getString(game::StaticVariables::LevelStarsNew, "<none>");
    }
    // 'y' for a star at full size, '.' for one not shown.
    std::string starsShown() const {
        std::string s;
        // The threshold allows for rounding at the end of the pop-in, yet a star still growing
        // counts as not shown.
        for (const auto& star : stars->Stars)
            s += star->gameObject().transform().localScale().x > 0.99f ? 'y' : '.';
        return s;
    }
};

// One screen per test.
struct LevelCompleteScreen : testing::Test, Screen {};

TEST(LevelCompleteTable, OnlyTheNewestLevelUpToTwentyUnlocksTheNext) {
    struct Case {
        int level, unlocked;
        int unlockedAfter, lfCountAfter, skipVideosAfter;
    };
    const Case cases[] = {
        {3, 3, 4, 0, 3},     // the newest level moves on and resets both counters
        {2, 4, 4, 5, 1},     // a replay changes none of them
        {20, 20, 21, 0, 3},  // the last level still unlocks one more
        {21, 21, 21, 5, 1},  // above 20 never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case has its own world and store, and its destructor resets the statics before the
        // next case.
        Screen s;
        s.prefs.setInt("levels", c.unlocked);
        // Both counters start away from their reset values, 5 against 0 and 1 against 3, so a
        // reset and an untouched counter cannot be mistaken for each other.
        game::LevelFailManager::lfCount = 5;
        // With an argument the function stores the count, without one it reads it. It needs the
        // prefs, so the Screen has to exist first.
        game::GameEnums::SkipLevelVideoPrefs(1);
        s.open(c.level);
        EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), c.unlockedAfter);
        EXPECT_EQ(game::LevelFailManager::lfCount, c.lfCountAfter);
        EXPECT_EQ(game::GameEnums::SkipLevelVideoPrefs(), c.skipVideosAfter);
        // The flag is set in every case, including those that unlock nothing.
        EXPECT_TRUE(LevelCompleteManager::fromLevelComplete);
    }
}

TEST_F(LevelCompleteScreen, PaysTheLevelsCoinsAfterAFifthAndReportsThePageAtOneAndAHalf) {
    prefs.setInt("coins", 1000);
    open(5);
    // The index is the level number itself, so 21 entries serve levels 1 to 20 and entry 0 belongs
    // to no level.
    ASSERT_EQ(screen->levelScore.size(), 21u);
    EXPECT_EQ(screen->levelScore[5], 100);
    // 0.18 s and 0.25 s lie on either side of the payment at 0.2 s, far enough away not to depend
    // on a single frame.
    runTo(0.18f);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1000);
    runTo(0.25f);
    // 1000 in the wallet plus level 5's reward of 100. The doubled amount is only prepared for the
    // video button and not paid here.
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1100);
    EXPECT_EQ(screen->currentLevelScore, 100);
    EXPECT_EQ(screen->doubleMyScore, 200);
    EXPECT_EQ(label(screen->levelScoreText), "100");
    EXPECT_EQ(label(screen->doubleScoreText), "200");
    EXPECT_EQ(label(screen->levelNumberText), "Level 5");
    // 1.45 s and 1.55 s enclose the page action at 1.5 s in the same way.
    runTo(1.45f);
    EXPECT_EQ(configs->levelNumber, kNoPageAction);
    runTo(1.55f);
    EXPECT_EQ(configs->levelNumber, 5);
    // The action for level 5 also schedules a popup, which is still pending at this moment.
    EXPECT_TRUE(configs->isInvoking("ShowRateOrsharePopup"));
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 1100);  // paid once
}

TEST_F(LevelCompleteScreen, ARewardOnAFullWalletStopsAtTheTop) {
    // Ten below the largest int, so adding 100 would overflow; the total has to stop at the
    // maximum instead of turning negative.
    prefs.setInt("coins", std::numeric_limits<int>::max() - 10);
    open(5);
    runTo(0.25f);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), std::numeric_limits<int>::max());
}

TEST_F(LevelCompleteScreen, ShippedRewardsRiseWithTheLevel) {
    open(1);
    const std::vector<int>& score = screen->levelScore;
    ASSERT_EQ(score.size(), 21u);
    EXPECT_EQ(score[0], 0);
    EXPECT_GT(score[1], 0);
    // Each reward must be strictly larger than the one before, so two equal neighbours fail as
    // well.
    for (std::size_t n = 2; n < score.size(); ++n)
        EXPECT_GT(score[n], score[n - 1]) << "level " << n;
}

TEST_F(LevelCompleteScreen, LeavingBeforeAFifthPaysNothingAndReportsNothing) {
    // Level 5 is then the newest, so the first frame already raises the count to 6. Only the
    // payment and the report wait.
    prefs.setInt("levels", 5);
    open(5);
    // One frame has run, about 0.017 s, so both delayed steps are still pending. They must go with
    // the screen: running on to 2 s would otherwise show their effects.
    click("HomeBtn");
    runTo(2.0f);
    EXPECT_EQ(scenes.activeScene(), "MenuScene_New");
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(GameEnumsManager::LevelsUnlocked(), 6);  // the unlock came first
    EXPECT_EQ(configs->levelNumber, kNoPageAction);
}

TEST_F(LevelCompleteScreen, LeavingAfterTheCoinsKeepsThemButReportsNothing) {
    open(5);
    // 1 s is after the payment and before the report, so leaving here cancels only the second.
    runTo(1.0f);
    screen->HomeBtnClicked();
    runTo(2.0f);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 100);
    EXPECT_EQ(configs->levelNumber, kNoPageAction);
}

TEST_F(LevelCompleteScreen, ALevelWithoutARewardPaysNothingAndReportsNothing) {
    // Set up before the screen opens so that a message from any of its frames is caught.
    engine::log::Capture capture;
    // One past the last index of levelScore. Both labels must read 0 and the page action is given
    // up too, not just the payment.
    open(21);
    runTo(2.0f);
    EXPECT_TRUE(capture.contains("no levelScore entry for level 21", engine::log::Level::Error));
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 0);
    EXPECT_EQ(label(screen->levelScoreText), "0");
    EXPECT_EQ(label(screen->doubleScoreText), "0");
    EXPECT_EQ(screen->doubleMyScore, 0);
    EXPECT_EQ(configs->levelNumber, kNoPageAction);
}

TEST(LevelCompleteTable, HalfTheLimitInTheSecondsTheClockShowedIsTheLineForThreeStars) {
    // The seconds left are rounded up and compared with half the limit in whole numbers: 19.9
    // becomes 20, which meets 40 / 2, while 19.0 stays 19 and misses it. For 90 s the line is 45,
    // so 50 earns three and 44 two. Two is the lowest rating, even with nothing left.
    struct Case {
        int limit;
        float left;
        int stars;
    };
    // The clock rounds up: 19.9 s left reads "00:20", 14.5 s of 30 reads "00:15".
    const Case cases[] = {
        {40, 20.0f, 3},
        {40, 19.9f, 3},
        {40, 19.0f, 2},
        {40, 18.9f, 2},
        {41, 20.0f, 3},
        {41, 19.5f, 3},
        {41, 19.0f, 2},  // 41 / 2 is still 20
        {30, 14.5f, 3},
        {30, 14.01f, 3},
        {30, 14.0f, 2},
        {90, 50.0f, 3},  // whole seconds, not the
                         // seconds within the
                         // minute
        {90, 44.0f, 2},
        {30, 0.0f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelComplete_Tween::rating(c.limit, c.left), c.stars)
            << c.limit << " s with " << c.left << " s left";
    }
}

TEST(LevelCompleteTable, StarsAreRaisedNeverLoweredAndPopInOneAfterAnother) {
    // The strings hold one digit per level, level 1 first. All cases play level 2, so only the
    // second digit may change.
    struct Case {
        const char* before;
        float left;  // of 40 s
        // Stored rating after the screen: the larger of the old digit and the new one. With
        // "03000" and 10 s of 40 left, two stars are earned and shown but the 3 stays.
        const char* after;
        const char* shown;
    };
    const Case cases[] = {
        {"00000", 30.0f, "03000", "yyy"}, {"00000", 10.0f, "02000", "yy."},
        {"03000", 10.0f, "03000", "yy."},  // shows what was earned, keeps the best
        {"02000", 25.0f, "03000", "yyy"}, {"01000", 10.0f, "02000", "yy."},
        {"0x000", 10.0f, "02000", "yy."},  // a stray character is no rating
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Screen s;
        s.prefs.setString(game::StaticVariables::LevelStarsNew, c.before);
        s.open(2, 40, c.left);
        // The rating is stored in the first frame, before a star is visible, so leaving early does
        // not lose it.
        EXPECT_EQ(s.starString(), c.after);
        EXPECT_EQ(s.starsShown(), "...");
        // At this moment the first star has begun to grow and the second has not, which shows that
        // they come in turn. By 2.5 s the earned ones have reached full size.
        s.runTo(1.05f);
        EXPECT_GT(s.stars->Stars[0]->gameObject().transform().localScale().x, 0.0f);
        EXPECT_EQ(s.stars->Stars[1]->gameObject().transform().localScale().x, 0.0f);
        s.runTo(2.5f);
        EXPECT_EQ(s.starsShown(), c.shown);
    }
}

TEST(LevelCompleteTable, NothingIsRatedWithoutASlotOrALevelTime) {
    struct Case {
        // Levels map to position level - 1: level 4 needs the fourth character, and "000" has only
        // three.
        const char* before;
        int level, limit;
    };
    const Case cases[] = {
        {"000", 4, 40},   // past the end of the string
        {"", 1, 40},      // no string at all
        {"00000", 2, 0},  // the screen opened without a level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Screen s;
        if (*c.before != '\0') s.prefs.setString(game::StaticVariables::LevelStarsNew, c.before);
        s.open(c.level, c.limit, 30.0f);
        s.runTo(2.5f);
        EXPECT_EQ(s.starString(), *c.before != '\0' ? c.before : "<none>");
        EXPECT_EQ(s.starsShown(), "...");
        EXPECT_EQ(s.stars->earnedStars, 0);
        // A missing rating must not stop the payment, which comes at 0.2 s.
        EXPECT_GT(GameEnumsManager::TotalCoins(), 0);  // the rest of the screen goes on
    }
}

TEST_F(LevelCompleteScreen, NextAfterAnOddLevelGoesStraightToTheLevelSelection) {
    open(5);
    engine::GameObject* panel = screen->doctorCards.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    click("NextBtn");
    // The click only asks for the scene; the change is carried out in the next step.
    world.step(kFrame);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(LevelCompleteScreen, NextAfterAnEvenLevelShowsThatLevelsCard) {
    open(6);
    click("NextBtn");
    world.step(kFrame);
    // Still empty: the card has opened in place of the scene change.
    EXPECT_EQ(scenes.activeScene(), "");
    game::DoctorScript* cards = game::DoctorScript::instance.get();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->levelNum, 6);
    // Cards serve the even levels in order, so level 6 takes index 6 / 2 - 1 = 2, and no other
    // card may be open.
    for (std::size_t k = 0; k < cards->caronaPopups.size(); ++k)
        EXPECT_EQ(cards->caronaPopups[k]->activeSelf(), k == 2) << "card " << k + 1;
    // Its message types itself out.
    for (const char* line : {"Line1", "Line2"}) {
        SCOPED_TRACE(line);
        const engine::GameObject* o = cards->caronaPopups[2]->findChild(line);
        ASSERT_NE(o, nullptr);
        const auto* typing = o->getComponent<game::TypeWriter>();
        ASSERT_NE(typing, nullptr);
        EXPECT_FALSE(typing->story.empty());
        // After one frame the text must be shorter than its story, which tells typing from a text
        // that was simply set.
        EXPECT_LT(o->getComponent<engine::Text>()->text.size(), typing->story.size());
    }
    // runTo takes a point in time, so the current time is added to allow two more seconds for
    // typing.
    runTo(static_cast<float>(world.time().time) + 2.0f);
    for (const char* line : {"Line1", "Line2"}) {
        const engine::GameObject* o = cards->caronaPopups[2]->findChild(line);
        EXPECT_EQ(o->getComponent<engine::Text>()->text, o->getComponent<game::TypeWriter>()->story)
            << line;
    }
    // Closing the card is what finally leads to the level selection.
    cards->CloseBtnClicked();
    world.step(kFrame);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(LevelCompleteScreen, NextWithoutTheCardPanelStillLeaves) {
    open(6);
    // Level 6 would normally show a card. With an empty handle, Next has to skip it and leave at
    // once.
    screen->doctorCards = engine::Handle<engine::GameObject>();
    screen->NextBtnClicked();
    world.step(kFrame);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(LevelCompleteScreen, AWatchedDoubleScoreVideoPaysTwiceTheRewardOnceMore) {
    // The world owns the ads object and returns it as the base type; the cast back is valid
    // because the object made here is a FakeAds.
    auto& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::Toasts::install(world);
    open(5);
    runTo(0.25f);
    ASSERT_EQ(GameEnumsManager::TotalCoins(), 100);
    const engine::Handle<engine::GameObject> button = screen->doubleScoreBtn;
    click("doubleScoreBtn");
    // A video that was not watched to the end pays nothing and leaves the button in place for
    // another try.
    ads.answer(false);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 100);
    EXPECT_TRUE(button->activeSelf());
    click("doubleScoreBtn");
    // The doubled amount comes on top of the reward already paid: 100 + 2 * 100 = 300. The button
    // then goes, so it cannot be paid again.
    ads.answer(true);
    EXPECT_EQ(GameEnumsManager::TotalCoins(), 300);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(LevelCompleteScreen, TheSparklesPulseInTurnAndKeepGoing) {
    open(1);
    auto* row = world.findObjectOfType<game::EffectStars>();
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->Stars.size(), 2u);
    // Looks the scale up on each call, so every check sees the state after the latest runTo.
    auto scaleOf = [&](std::size_t i) { return row->Stars[i]->transform().localScale(); };
    runTo(0.3f);  // the first swells, the second still waits
    EXPECT_GT(scaleOf(0).x, 1.0f);
    EXPECT_EQ(scaleOf(1).x, 1.0f);
    // The first sparkle is at its peak of 1.25 in x and y; z stays at 1. By 3.9 s it has shrunk
    // back to 1, and by 4.3 s it is growing again.
    runTo(1.9f);
    EXPECT_FLOAT_EQ(scaleOf(0).x, 1.25f);
    EXPECT_FLOAT_EQ(scaleOf(0).y, 1.25f);
    EXPECT_FLOAT_EQ(scaleOf(0).z, 1.0f);
    runTo(3.9f);
    EXPECT_FLOAT_EQ(scaleOf(0).x, 1.0f);
    runTo(4.3f);  // the next round
    EXPECT_GT(scaleOf(0).x, 1.0f);
}

}  // namespace
