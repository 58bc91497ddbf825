// The shipped level fail screen: the reason line, the skip offered from the third fail screen in
// a row and paid for with videos, the ways out, and the page action a second after the start.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <limits>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/RewardedAds.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelFailManager.h"
#include "game/state/StaticVariables.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/game/rewards/FakeAds.h"
#include "tests/game/screens/ScreenExits.h"
#include "tests/support/Assets.h"
#include "tests/support/Words.h"

namespace {

using game::LevelFailManager;

// One open() runs a single step of this length; longer times go through wait().
constexpr float kFrame = 1.0f / 60.0f;

// The world is declared before everything that is installed in it. Tests may open the screen
// several times in this one world, and what lies outside the scene, such as prefs and static
// counters, carries over.
struct FailScreen : testing::Test {
    scene_test::TempAssets stubs;
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    // The world owns the object and returns it as engine::Ads; the cast is valid because it was
    // made as a FakeAds here.
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::SceneManager& scenes = engine::SceneManager::install(world, stubs.root());
    // Installs the game's texts before a screen is opened; the reason test compares the actual
    // wording.
    engine::TextStore& words = test_support::installGameWords(world);
    engine::AssetLibrary shipped{world, test_support::gameAssets()};
    LevelFailManager* screen = nullptr;

    FailScreen() {
        app::registerAllComponents();
        engine::Tweens::install(world);
        // Retry, Home and OK lead to these stubs, so only the fail screen itself is the shipped
        // scene.
        screens_test::stubScreenExits(stubs, scenes);
    }

    // Opens the shipped scene over whatever the world holds, and runs its first frame.
    void open() {
        // Clears the previous screen or exit scene first, so that find() cannot meet an old
        // button. Persistent objects stay.
        world.unloadSceneObjects();
        std::vector<engine::Handle<engine::GameObject>> roots;
        std::string error;
        ASSERT_TRUE(
            engine::loadSceneFile(world, shipped, shipped.scenePath("LevelFail_New"), roots, error))
            << error;
        for (const auto& h : roots)
            world.attach(*h);
        world.step(kFrame);
        screen = LevelFailManager::instance.get();
        ASSERT_NE(screen, nullptr);
    }
    // A duration from now, on top of the frame that open() has run. It rounds up to whole frames.
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.step(kFrame);
    }
    // The path has to exist: a function returning a reference cannot use ASSERT, so a miss is
    // recorded with its path and the object is used all the same.
    engine::GameObject& find(std::string_view path) {
        engine::GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void click(std::string_view path) { find(path).getComponent<engine::Button>()->click(); }
    // Takes the parents into account, so the button does not count as shown once its popup is
    // hidden.
    bool skipShown() const { return screen->skipLevelBtn->activeInHierarchy(); }
    std::string countShown() const { return screen->lf_SkipLevelVideoCountText->text; }
    // -99 stands for a key that is not stored, as no case stores that number.
    int storedVideos() const { return prefs.getInt("skiplevelpref", -99); }
    // One skip video, asked for by the skip button and watched to the end.
    void watchSkipVideo() {
        click("Canvas/lfPopup/skipLevelBtn");
        // Exactly one request may be open. Answering removes it, which is why this holds again
        // when the helper is called several times in a row.
        ASSERT_EQ(ads.videos.size(), 1u);
        ads.answer(true);
    }
};

TEST_F(FailScreen, SkipIsOfferedFromTheThirdFailScreenInARow) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        const char* shown;
        std::optional<int> storedAfter;  // what the store holds once the count is shown
    };
    // The fresh install has to stay the first row. The rows share one store and the later ones
    // write the key, after which it could no longer be missing.
    const Case cases[] = {
        {"fresh install", std::nullopt, "3", std::nullopt},
        {"one video left from an earlier run", 1, "1", 1},
        // A count that could never reach a skip by counting down starts again.
        {"corrupt zero", 0, "3", 3},
        {"corrupt negative", -2, "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is static and rises with every fail screen, so each row starts its own run of
        // three.
        LevelFailManager::lfCount = 0;
        if (c.stored) prefs.setInt("skiplevelpref", *c.stored);
        for (int fails = 1; fails <= 2; ++fails) {
            open();
            EXPECT_EQ(LevelFailManager::lfCount, fails);
            EXPECT_FALSE(skipShown());
        }
        open();
        EXPECT_EQ(LevelFailManager::lfCount, 3);
        EXPECT_TRUE(skipShown());
        EXPECT_EQ(countShown(), c.shown);
        // Showing the default of 3 on a fresh install writes nothing, whereas a corrupt count is
        // replaced in the store by 3.
        EXPECT_EQ(prefs.hasKey("skiplevelpref"), c.storedAfter.has_value());
        EXPECT_EQ(storedVideos(), c.storedAfter.value_or(-99));
        EXPECT_TRUE(game::LevelCompleteManager::fromLevelComplete);
    }
}

TEST_F(FailScreen, ASkipAtTheTopOfTheLevelCountStaysThere) {
    prefs.setInt("levels", std::numeric_limits<int>::max());
    prefs.setInt("skiplevelpref", 1);
    // Makes the next screen the third in a row. With one video left, a single watched video
    // completes the skip, and adding a level to the largest int must not overflow.
    LevelFailManager::lfCount = 2;
    open();
    watchSkipVideo();
    EXPECT_EQ(prefs.getInt("levels", 0), std::numeric_limits<int>::max());
}

TEST_F(FailScreen, ThreeWatchedVideosSkipTheLevelAndGrowTheSkippedPanel) {
    prefs.setInt("levels", 4);
    LevelFailManager::lfCount = 2;
    open();
    ASSERT_TRUE(skipShown());
    ASSERT_EQ(find("Canvas/lfPopup/skipLevelBtn").getComponent<game::RewardedAds>()->rewardtype,
              game::RewardedAds::RewardType::skipthisLevel);
    engine::GameObject& skipped = *screen->levelSkippedPopup;
    EXPECT_FALSE(skipped.activeSelf());

    // Starting from 3, the first two videos leave 2 and 1. Label and store agree, and neither the
    // level count nor the popup changes yet.
    for (const char* left : {"2", "1"}) {
        watchSkipVideo();
        EXPECT_EQ(countShown(), left);
        EXPECT_EQ(std::to_string(storedVideos()), left);
        EXPECT_EQ(prefs.getInt("levels", 0), 4);
        EXPECT_TRUE(screen->lfPopup->activeSelf());
    }
    // The third video completes the skip: the label reads 0 while the store is already back at 3
    // for the next time, the level count goes from 4 to 5 and the run of fails starts again.
    watchSkipVideo();
    EXPECT_EQ(countShown(), "0");
    EXPECT_EQ(storedVideos(), 3);
    EXPECT_EQ(prefs.getInt("levels", 0), 5);
    EXPECT_EQ(LevelFailManager::lfCount, 0);
    EXPECT_FALSE(screen->lfPopup->activeSelf());
    EXPECT_TRUE(skipped.activeSelf());
    // The panel is active but not yet full size, so it grows in rather than appearing at once.
    EXPECT_LT(skipped.transform().localScale().x, 1.0f);

    // The extra frame covers rounding in the summed steps, so the panel has reached exactly its
    // full size.
    wait(0.5f + kFrame);
    EXPECT_EQ(skipped.transform().localScale(), glm::vec3(1.0f));

    click("Canvas/levelSkippedPopup/OkBtn");
    world.step(kFrame);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(FailScreen, TheReasonLineSaysWhetherTheTimeRanOut) {
    struct Case {
        bool fromTimer;
        const char* reason;
    };
    for (const Case c : {Case{true, "Time is up! The viruses got away."},
                         Case{false, "Out of bullets! The viruses got away."}}) {
        // Read when the screen starts, so it is set before open().
        game::StaticVariables::From_Timer = c.fromTimer;
        open();
        EXPECT_EQ(find("Canvas/lfPopup/Reason").getComponent<engine::Text>()->text, c.reason);
    }
}

TEST_F(FailScreen, RetryAndHomeLeaveForTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"Canvas/lfPopup/RetryBtn", "LevelSelection_New"},
                         Case{"Canvas/lfPopup/HomeBtn", "MenuScene_New"}}) {
        open();
        click(c.button);
        // The scene changes in the step after the click, not during it.
        world.step(kFrame);
        EXPECT_EQ(scenes.activeScene(), c.scene) << c.button;
    }
}

TEST_F(FailScreen, ThePageActionRunsAfterOneSecondUnlessTheScreenWasLeft) {
    engine::GameObject& host = world.createObject("Configs");
    // open() unloads scene objects, so without this mark the configs reference would not survive
    // the first call.
    world.markPersistent(host);
    game::ORVENConfigs& configs = host.addComponent<game::ORVENConfigs>();

    configs.levelNumber = -1;  // RunActions records its level number; this screen's is 0
    open();
    // With the frame from open() this is just under 1 s, and the next 0.2 s go past it.
    wait(0.9f);
    EXPECT_EQ(configs.levelNumber, -1);
    wait(0.2f);
    EXPECT_EQ(configs.levelNumber, 0);

    configs.levelNumber = -1;
    open();
    wait(0.5f);
    click("Canvas/lfPopup/RetryBtn");
    // 1.5 s in all, well past the action's time. The number must still be -1, since leaving the
    // screen cancels what it had pending.
    wait(1.0f);
    ASSERT_EQ(scenes.activeScene(), "LevelSelection_New");
    EXPECT_EQ(configs.levelNumber, -1);
}

}  // namespace
