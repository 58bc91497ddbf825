// The player's body in both shipped level scenes: the keyboard walks it up to the counter,
// which stops it, and crouches it; the alternate scene plays the alternate menu's choices and
// leaves for the alternate menu whichever way the level ends.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/GameManager.h"
#include "game/state/PrefStore.h"
#include "game/state/StaticVariables.h"
#include "game/weapon/playercontroller.h"
#include "tests/support/Assets.h"

namespace {

using game::GameManager;
using game::StaticVariables;

// A world of its own with one shipped scene loaded. Nothing has been stepped when the constructor
// returns, so a test can still set up preferences before the first frame.
struct LevelScene {
    engine::World world;
    engine::SceneManager* scenes = nullptr;

    explicit LevelScene(const std::string& scene) {
        app::registerAllComponents();
        // Preferences are kept in memory, so each scene starts with none saved and leaves none
        // behind.
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        // EXPECT and not ASSERT, since ASSERT returns from the function and a constructor does not
        // allow that. After a failed load the test goes on, which is why the tests check their
        // pointers before use.
        EXPECT_TRUE(scenes->loadBuildList());
        EXPECT_TRUE(scenes->loadNow(scene));
    }
    // Puts the run values back, so choices made for one scene do not carry over to the next test
    // or loop turn.
    ~LevelScene() { game::resetRunValues(); }

    void seconds(float s) {
        // Rounds down to whole frames: a time shorter than one frame steps nothing.
        const int frames = static_cast<int>(s / engine::kScriptFrameTime);
        for (int i = 0; i < frames; ++i)
            world.step(engine::kScriptFrameTime);
    }
    engine::Input& input() { return engine::Input::of(world); }
    // Finds the body by its component, whatever its object is called, and returns null when there
    // is none. The pointer is good only while the body lives, so ask again after steps that may
    // destroy it.
    game::playercontroller* body() {
        game::playercontroller* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (auto* b = o.getComponent<game::playercontroller>()) found = b;
        });
        return found;
    }
};

TEST(LevelBody, WalksToTheCounterAndCrouchesInBothLevelScenes) {
    for (const char* scene : {"GamePlay", "GameScene"}) {
        SCOPED_TRACE(scene);
        LevelScene s(scene);
        // Gives the scripts time to start and the body time to settle before its position is taken
        // as the start.
        s.seconds(0.5f);
        game::playercontroller* body = s.body();
        ASSERT_NE(body, nullptr);
        const glm::vec3 start = body->transform().position();
        EXPECT_NEAR(start.y, 0.0f, 0.05f);  // resting on the floor

        // The key stays down until it is fed as released, so the body walks for the whole two
        // seconds.
        s.input().feedKey("W", true);
        s.seconds(2.0f);
        s.input().feedKey("W", false);
        // The counter's near face is at z 0.95; the capsule is 0.4 wide.
        EXPECT_NEAR(body->transform().position().z, 0.95f - 0.4f, 0.08f);
        // Walking straight ahead and being stopped must not push it sideways.
        EXPECT_NEAR(body->transform().position().x, start.x, 0.05f);

        // A short press, released a second before the check: the body stays crouched without the
        // key held, and has time to reach its full crouch.
        s.input().feedKey("C", true);
        s.seconds(0.1f);
        s.input().feedKey("C", false);
        s.seconds(1.0f);
        EXPECT_TRUE(body->crouching);
        EXPECT_FLOAT_EQ(body->gameObject().getComponent<engine::CharacterController>()->height(),
                        body->crouchHeight);
        EXPECT_EQ(GameManager::Instance->Check_GameState, GameManager::GameStates::InGame);
    }
}

TEST(LevelBody, ABodyThatDiesLosesTheLevelWithNoSecondChance) {
    LevelScene s("GamePlay");
    s.seconds(0.5f);
    game::playercontroller* body = s.body();
    ASSERT_NE(body, nullptr);
    // Sent by name, as a hit would be. The body is gone half a second later, so `body` must not be
    // used after this.
    body->gameObject().sendMessage("Damage", 5000.0f);
    s.seconds(0.5f);
    EXPECT_EQ(s.body(), nullptr);
    EXPECT_EQ(s.scenes->activeScene(), "GamePlay");  // the fallen view for a second
    // Brings the time since the hit to 1.2 seconds, past the one-second view.
    s.seconds(0.7f);
    EXPECT_EQ(s.scenes->activeScene(), "LevelFail_New");
    // With bullets still in the gun: the screen names the death, not an empty magazine.
    s.seconds(0.1f);
    const engine::GameObject* reason = s.world.find("Canvas/lfPopup/Reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->getComponent<engine::Text>()->text, "You were hit! The viruses got away.");
}

TEST(LevelBody, TheAlternateSceneLeavesForTheAlternateMenuWhicheverWayItEnds) {
    struct Case {
        const char* ending;
        int unlockedAfter;
        int coinsAfter;
    };
    for (const Case c : {Case{"won", 4, 100}, {"lost", 3, 0}}) {
        SCOPED_TRACE(c.ending);
        // The selections are static and must be set before the scene is built, so that the level
        // finds them when it starts.
        StaticVariables::my_levelSelected = 3;
        StaticVariables::my_gunSelected = 2;
        LevelScene s("GameScene");
        // Has to follow the constructor, which installs the preferences this writes to.
        game::prefstore::setInt(StaticVariables::prefs_Lvls, 3);
        s.seconds(0.2f);
        GameManager* level = GameManager::Instance.get();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->alternateFlow);
        EXPECT_EQ(GameManager::Level_Present, 3);
        // The selected gun counts from 1 and the present one from 0, so 2 becomes 1. The level
        // number is carried over unchanged.
        EXPECT_EQ(GameManager::Gun_Present, 1);
        if (std::string(c.ending) == "won") {
            level->LoadLevelComplete();
        } else {
            level->prelevelfail = {};  // no second chance: straight to the end
            // The clock has run out, so this is a loss on time.
            level->levelTime = 0.0f;
            level->LevelFail_M();
        }
        s.seconds(0.1f);
        // The target scene is not loaded directly: the loading scene comes first, and `LoadScene`
        // names what follows it.
        EXPECT_EQ(s.scenes->activeScene(), "LoadingScene");
        EXPECT_EQ(StaticVariables::LoadScene, "AlternateMenu");
        EXPECT_TRUE(StaticVariables::Is_ShowGuns);
        // A win at level 3 unlocks level 4 and pays 100 coins. A loss leaves 3 unlocked and no
        // coins, read as the default 0 if the key was not written.
        EXPECT_EQ(game::prefstore::getInt(StaticVariables::prefs_Lvls, 0), c.unlockedAfter);
        EXPECT_EQ(game::prefstore::getInt(StaticVariables::TotalCoins, 0), c.coinsAfter);
        // Progress in this flow is kept under its own two keys, and these must stay untouched.
        EXPECT_FALSE(game::prefstore::hasKey("levels"));
        EXPECT_FALSE(game::prefstore::hasKey("coins"));
    }
}

TEST(LevelBody, TheAlternateScenesPauseButtonsStayInTheAlternateFlow) {
    struct Case {
        const char* button;
        const char* target;
    };
    for (const Case c : {Case{"retry", "GameScene"}, {"home", "AlternateMenu"}}) {
        SCOPED_TRACE(c.button);
        LevelScene s("GameScene");
        s.seconds(0.2f);
        GameManager* level = GameManager::Instance.get();
        ASSERT_NE(level, nullptr);
        // The buttons belong to the pause screen, so the level is paused before either is pressed.
        level->PuaseCome_M();
        if (std::string(c.button) == "retry") {
            level->Pause_RetryBtnClicked();
        } else {
            level->Pause_HomeBtnClicked();
        }
        // Checked before any frame runs: the button itself must leave time at normal speed.
        EXPECT_FLOAT_EQ(s.world.time().timeScale, 1.0f);
        s.seconds(0.1f);
        EXPECT_EQ(s.scenes->activeScene(), "LoadingScene");
        EXPECT_EQ(StaticVariables::LoadScene, c.target);
        // Leaving from the pause screen does not ask for the guns to be shown, unlike a level that
        // was won or lost.
        EXPECT_FALSE(StaticVariables::Is_ShowGuns);
    }
}

}  // namespace
