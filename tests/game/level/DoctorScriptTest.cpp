// The doctor card after a level, on the shipped card panel: no card after an odd level, card n
// after level 2n, and a health message on every card.

#include "game/level/DoctorScript.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/GameManager.h"
#include "game/level/TimerScript.h"
#include "game/state/GameEnumsManager.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/Assets.h"

namespace {

using game::DoctorScript;

// Puts the shipped level/DoctorCards prefab in a world whose build holds one throwaway screen,
// LevelSelection_New, so leaving the panel shows up as a change of activeScene(). The usual path
// is open(), which picks a level and shows the panel, then checks on the cards or the scene. If
// the prefab fails to load, panel stays null, and cards() and open() dereference it unchecked, so
// each test asserts panel before it does anything else.
struct CardScreen : testing::Test {
    // The order of these members matters: scenes is built from world and assets.root(), and
    // shipped from world, so both must be declared after what they use.
    scene_test::TempAssets assets;
    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::install(world, assets.root());
    engine::AssetLibrary shipped{world, test_support::gameAssets()};
    engine::GameObject* panel = nullptr;

    CardScreen() {
        app::registerAllComponents();
        engine::Tweens::install(world);
        assets.scene("LevelSelection_New", R"({"objects": [{"name": "Screen"}]})");
        scenes.setBuildList({"LevelSelection_New"});
        std::string error;
        engine::GameObject* prefab = shipped.prefab("level/DoctorCards", error);
        EXPECT_NE(prefab, nullptr) << error;
        if (prefab != nullptr) panel = &world.instantiate(*prefab);
    }
    // open() writes the level number to a static, which would outlive this fixture's world and
    // reach the next test.
    ~CardScreen() override { game::resetRunValues(); }

    DoctorScript& cards() { return *panel->getComponent<DoctorScript>(); }
    // Shown when the level is over.
    void open(int level) {
        // The level number has to be in place before the panel is activated, because the choice of
        // card depends on it. The single step then lets a requested scene load take effect.
        game::GameEnumsManager::currentLevelNumber = level;
        panel->setActive(true);
        world.step(1.0f / 60);
    }
    int activeCards() {
        int n = 0;
        for (const auto& card : cards().caronaPopups)
            n += card->activeSelf();
        return n;
    }
};

TEST_F(CardScreen, EveryEvenLevelUpToTwentyHasAHealthMessage) {
    ASSERT_NE(panel, nullptr);
    // Level 2n uses index n - 1, so ten cards cover levels 2 to 20.
    ASSERT_EQ(cards().caronaPopups.size(), 10u);
    EXPECT_FALSE(panel->activeSelf());  // waits for the end of a level
    for (const auto& card : cards().caronaPopups) {
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->activeSelf());
        const engine::GameObject* title = card->findChild("Title");
        const engine::GameObject* line = card->findChild("Line1");
        ASSERT_TRUE(title != nullptr && line != nullptr) << card->name();
        EXPECT_FALSE(title->getComponent<engine::Text>()->text.empty()) << card->name();
        EXPECT_FALSE(line->getComponent<engine::Text>()->text.empty()) << card->name();
    }
}

TEST_F(CardScreen, AfterAnOddLevelTheLevelSelectionOpensAtOnce) {
    ASSERT_NE(panel, nullptr);
    open(7);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(CardScreen, AfterLevelEightCardFourGrowsInAndCloseLeaves) {
    ASSERT_NE(panel, nullptr);
    open(8);
    EXPECT_EQ(DoctorScript::instance.get(), &cards());
    EXPECT_EQ(cards().levelNum, 8);
    EXPECT_TRUE(cards().bg->activeSelf());
    EXPECT_EQ(activeCards(), 1);
    // Level 8 halves to card 4, which is index 3 in the zero-based list.
    engine::GameObject& card = *cards().caronaPopups[3];
    EXPECT_TRUE(card.activeSelf());
    EXPECT_LT(card.transform().localScale().x, 1.0f);
    // Thirty frames of 1/60 s give the growth half a second to finish, and it must end at exactly
    // full size.
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60);
    EXPECT_EQ(card.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(scenes.activeScene(), "");
    cards().CloseBtnClicked();
    world.step(1.0f / 60);
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

// Level 22 would need card 11, one past the ten that exist. The panel must report that and leave
// as it does after an odd level, not strand the player on an empty panel.
TEST_F(CardScreen, AnEvenLevelWithoutACardIsLoggedAndLeaves) {
    ASSERT_NE(panel, nullptr);
    engine::log::Capture capture;
    open(22);
    EXPECT_TRUE(capture.contains("no card for level 22", engine::log::Level::Error));
    EXPECT_EQ(scenes.activeScene(), "LevelSelection_New");
}

TEST_F(CardScreen, TheLevelControllerStopsTheCountdownBeforeTheCard) {
    ASSERT_NE(panel, nullptr);
    open(2);
    game::TimerScript& clock = world.createObject("Clock").addComponent<game::TimerScript>();
    clock.TimeInSec = 20.0f;
    world.step(1.0f / 60);
    // Without a running clock here, the check after LoadDoctorPopup would pass even if nothing had
    // stopped it.
    ASSERT_TRUE(clock.TimerCanRun);
    engine::GameObject& host = world.createObject("Level");
    // The host stays inactive while its fields are filled, so the controller does not start on
    // empty lists. Two entries per list are enough because the current level is 2.
    host.setActive(false);
    game::GameManager& level = host.addComponent<game::GameManager>();
    level.Levels = {&world.createObject("Level1"), &world.createObject("Level2")};
    level.Time_values = {20, 20};
    level.Bullets_Values = {5, 5};
    level.BottlesPerLevels_Values = {3, 3};
    host.setActive(true);
    world.step(1.0f / 60);
    level.LoadDoctorPopup();
    EXPECT_FALSE(clock.TimerCanRun);
    EXPECT_TRUE(cards().caronaPopups[0]->activeSelf());
}

}  // namespace
