// The level controller: its counters and countdown, winning and losing, pause, the fire
// requests, the doctor warning and the authoring errors that keep a level from starting.

#include "game/level/GameManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using game::GameManager;
using State = GameManager::GameStates;
using level_test::LevelScene;

// Level 3 reads index 2 of the fixture's lists, which gives 7 bullets and a quota of 5, and only
// its level object stays active. The label shows the bare quota until Check_Targets rewrites it as
// count/quota. Tests set ShotBottlesCount by hand because the built scene holds no bottles.
TEST_F(LevelScene, TheBottleCounterShowsTheQuotaThenTheCount) {
    build(3);
    run(0.25f);
    EXPECT_EQ(bottlesLabel->text, "5");
    EXPECT_EQ(GameManager::Bottles_Present, 5);
    EXPECT_EQ(GameManager::Bullets_Present, 7);
    EXPECT_TRUE(levels[2]->activeSelf());
    EXPECT_FALSE(levels[0]->activeSelf());
    EXPECT_FALSE(levels[1]->activeSelf());
    gm->ShotBottlesCount = 1;
    gm->Check_Targets();
    EXPECT_EQ(bottlesLabel->text, "1/5");
}

TEST_F(LevelScene, TheLastBottleWithAFractionOfASecondLeftWins) {
    times = {2, 2, 2};
    build(1);
    // Frames of 1/64 s are exact in binary, so the loop stops with 19/64, about 0.297 s, left on
    // the clock.
    ASSERT_TRUE(runUntil([&] { return gm->levelTime <= 0.3f; }, 3.0f, 1.0f / 64));
    const float left = gm->levelTime;
    for (int i = 1; i <= 3; ++i) {
        gm->ShotBottlesCount = i;
        gm->Check_Targets();
    }
    EXPECT_FALSE(gm->isTimerStart);
    EXPECT_FALSE(clock->TimerCanRun);  // or the countdown component would fail the level
    EXPECT_FLOAT_EQ(GameManager::timeLeftAtEnd, left);
    // This runs 29 frames, about 0.453 s, which is longer than the time that was left. A clock
    // still running would reach zero here and open the offer page. The next seven frames bring the
    // total to about 0.56 s, by which point the win screen must have loaded.
    run(0.45f, 1.0f / 64);
    EXPECT_EQ(loaded(), "");
    EXPECT_FALSE(offerPage->activeSelf());
    EXPECT_FLOAT_EQ(gm->levelTime, left);
    EXPECT_FLOAT_EQ(clock->TimeInSec, left);
    run(0.1f, 1.0f / 64);
    EXPECT_EQ(loaded(), "LevelComplete_New");
}

TEST_F(LevelScene, ASixtyFiveSecondCountdownReadsMinutesAndFailsAtZero) {
    // With an offer page the first loss would open it and not load the fail screen.
    withOfferPage = false;
    build(3);
    world.step(0.25f);
    EXPECT_EQ(timerLabel->text, "01:05");
    EXPECT_EQ(gm->min, 1);
    EXPECT_EQ(gm->Sec, 5);
    struct Seen {
        float left;
        const char* text;
    };
    // The label rounds up to whole seconds: 59.25 still reads 01:00, 59.0 reads 00:59 and 0.25
    // reads 00:01, so it does not show zero while there is time left to play.
    std::vector<Seen> checks = {
        {60.0f, "01:00"}, {59.25f, "01:00"}, {59.0f, "00:59"}, {0.25f, "00:01"}};
    for (const Seen& s : checks) {
        ASSERT_TRUE(runUntil([&] { return gm->levelTime <= s.left; }, 70.0f)) << s.left;
        EXPECT_EQ(timerLabel->text, s.text) << s.left;
    }
    EXPECT_EQ(loaded(), "");
    world.step(0.25f);  // the frame that reaches zero
    EXPECT_EQ(loaded(), "LevelFail_New");
    EXPECT_FLOAT_EQ(GameManager::timeLeftAtEnd, 0.0f);
}

TEST_F(LevelScene, PauseHoldsTheClockAndTheDelayedCalls) {
    build(1);
    ASSERT_TRUE(runUntil([&] { return gm->levelTime <= 10.0f; }, 30.0f));
    gm->invoke("LevelFail_M", 1.0f);  // an empty magazine's request, due in a second
    gun->currentammo = 0;
    gm->PuaseCome_M();
    EXPECT_EQ(gm->Check_GameState, State::Pause);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(pausePage->activeSelf());
    // A minute of frames is six times what the level has left and far beyond the delayed call's
    // second, so either one would show if the pause let it through.
    run(60.0f);
    EXPECT_FLOAT_EQ(gm->levelTime, 10.0f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 10.0f);
    EXPECT_FALSE(offerPage->activeSelf());
    gm->PuaseGo_M();
    EXPECT_EQ(gm->Check_GameState, State::InGame);
    EXPECT_TRUE(controls->activeSelf());
    run(0.5f);
    EXPECT_FLOAT_EQ(gm->levelTime, 9.5f);
    run(0.75f);
    EXPECT_TRUE(offerPage->activeSelf());  // the held request came due after the resume

    gm->PuaseCome_M();
    gm->Pause_RetryBtnClicked();
    // The time scale must be back to normal before the level is left, or the next screen would
    // start frozen.
    EXPECT_EQ(world.time().timeScale, 1.0f);
    world.step(0.25f);
    EXPECT_EQ(loaded(), "LevelSelection_New");
}

// The Delete key is the desktop's fire button: behind the pause page, the second-chance offer
// or the doctor's warning neither may fire, or a shot behind a popup could win a lost level.
TEST_F(LevelScene, TheFireButtonAndTheDeleteKeyFireInPlayOnly) {
    // Each case names a state, the call that brings the level into it, and whether a shot may go
    // out there. Setting levelTime to zero makes the next frame time the level out, which opens
    // the offer.
    const struct {
        const char* state;
        void (*enter)(GameManager&);
        bool fires;
    } cases[] = {
        {"in play", [](GameManager&) {}, true},
        {"paused", [](GameManager& g) { g.PuaseCome_M(); }, false},
        {"second chance offered", [](GameManager& g) { g.levelTime = 0.0f; }, false},
        {"doctor warning up", [](GameManager& g) { g.OpenDoctorWarning(1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // build() appends to both lists, so without clearing them a later round would wire the
        // controller to objects from the round before.
        levels.clear();
        warningTexts.clear();
        build(1);
        run(0.25f);
        c.enter(*gm);
        world.step(0.25f);
        // A shot is recognised by the line the controller logs, as the fixture's gun is never
        // live. Each call makes its own capture, so an earlier shot is not counted again.
        const auto fired = [&](auto action) {
            engine::log::Capture capture;
            action();
            return capture.contains("GameManager:: fire");
        };
        EXPECT_EQ(fired([&] { gm->Shoot_Now(); }), c.fires);
        EXPECT_EQ(fired([&] {
                      input.feedKey("Delete", true);
                      world.step(0.25f);
                  }),
                  c.fires);
        input.feedKey("Delete", false);
        EXPECT_FALSE(fired([&] { world.step(0.25f); }));  // only the frame the key went down
        // The paused case leaves time stopped, which would freeze the rounds after it.
        world.time().timeScale = 1.0f;
        scenes.loadNow("LoadingScene");
    }
}

TEST_F(LevelScene, AStrongerRecommendedGunOpensTheDoctorWarningAndHoldsTheClocks) {
    // Level 2 reads index 1, so gun 2 is recommended while gun 0 is in hand.
    recommended = {0, 2};
    build(2);
    run(3.0f);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_FALSE(shootBtn->activeSelf());
    const std::vector<bool> shown = {warningTexts[0]->activeSelf(), warningTexts[1]->activeSelf(),
                                     warningTexts[2]->activeSelf(), warningTexts[3]->activeSelf()};
    // The warning text follows the number of the recommended gun: gun 2 lights the second text,
    // index 1.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false}));
    EXPECT_FLOAT_EQ(gm->levelTime, 40.0f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 40.0f);  // started after the popup opened, yet holds
    EXPECT_EQ(warning->transform().localScale(), glm::vec3(1.0f));

    gm->DoctorWarning_PlayBtnClicked();
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_TRUE(shootBtn->activeSelf());
    run(1.0f);
    EXPECT_FLOAT_EQ(gm->levelTime, 39.0f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 39.0f);

    // There are only four texts, so gun 5 matches none: the popup still opens, with every text
    // hidden.
    gm->OpenDoctorWarning(5);
    world.step(1.0f / 60);
    EXPECT_LT(warning->transform().localScale().x, 1.0f);  // growing from nothing
    for (engine::GameObject* text : warningTexts)
        EXPECT_FALSE(text->activeSelf());
    gm->DoctorWarning_OkayBtnClicked();
    world.step(0.25f);
    EXPECT_EQ(loaded(), "Loading_New");
    EXPECT_EQ(game::GameEnumsManager::_SceneToLoad, "GunSelection_New");
}

TEST_F(LevelScene, NoWarningWhenTheGunInHandIsStrongEnough) {
    recommended = {2, 2};  // level 3 has no entry: gun 0 is enough
    // The gun in hand equals the recommended one, which shows that the warning needs a strictly
    // stronger recommendation.
    game::UpgradeManager::carIndex = 2;
    build(2);
    run(0.5f);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_EQ(GameManager::Gun_Present, 2);
}

// One faulty setup: the level to play, the lengths of the three per-level lists, and a text the
// logged error must contain. build() makes three level objects whatever the case.
struct AuthoringError {
    const char* what;
    int level;
    int times, bullets, quotas;
    const char* logged;
};

TEST_F(LevelScene, AuthoringErrorsSendThePlayerBackWithoutStarting) {
    const AuthoringError cases[] = {
        {"level zero", 0, 3, 3, 3, "level 0"},
        {"beyond the level objects", 4, 3, 3, 3, "level 4"},
        {"short time list", 3, 2, 3, 3, "Time_values"},
        {"short bullet list", 3, 3, 1, 3, "Bullets_Values"},
        {"short quota list", 1, 3, 3, 0, "BottlesPerLevels_Values"},
    };
    for (const AuthoringError& c : cases) {
        SCOPED_TRACE(c.what);
        times.assign(static_cast<std::size_t>(c.times), 30);
        bullets.assign(static_cast<std::size_t>(c.bullets), 5);
        quotas.assign(static_cast<std::size_t>(c.quotas), 3);
        levels.clear();
        warningTexts.clear();
        // The capture starts before build(), so an error logged while the controller is being
        // activated is caught as well.
        engine::log::Capture capture;
        build(c.level);
        world.step(0.25f);  // the start step and a frame, before the load at its end
        EXPECT_TRUE(capture.contains(c.logged, engine::log::Level::Error)) << capture.text();
        EXPECT_EQ(loaded(), "LevelSelection_New");
        scenes.loadNow("LoadingScene");  // clear the stage for the next case
    }
}

// The list is checked against the number of level objects, not the level played: level 1 has its
// time, yet two times for three levels abort it. The calls below come while the load of the level
// selection is still pending, and none may replace it or touch the label.
TEST_F(LevelScene, AnAbortedLevelNeitherCountsDownNorEnds) {
    times = {30, 40};  // too short for three levels
    build(1);
    EXPECT_EQ(gm->Check_GameState, State::None);
    EXPECT_FALSE(gm->isTimerStart);
    EXPECT_TRUE(gm->clocksHeld());
    gm->LevelFail_M();
    gm->Check_Targets();
    gm->LoadLevelComplete();
    EXPECT_EQ(bottlesLabel->text, "");
    world.step(0.25f);
    EXPECT_EQ(loaded(), "LevelSelection_New");
}

TEST_F(LevelScene, TheWeaponSelectorCanAbortARunningLevel) {
    build(1);
    run(1.0f);
    engine::log::Capture capture;
    gm->abortLevel("gun 7 is not one of the 5 guns");
    EXPECT_TRUE(capture.contains("gun 7", engine::log::Level::Error));
    EXPECT_FALSE(gm->isTimerStart);
    EXPECT_FALSE(clock->TimerCanRun);
    gm->LevelFail_M();  // nothing may override the way back
    world.step(0.25f);
    EXPECT_EQ(loaded(), "LevelSelection_New");
}

// Home does not load the menu directly. It stores the menu's name in _SceneToLoad and loads
// Loading_New.
TEST_F(LevelScene, PauseHomeGoesThroughTheLoadingScreen) {
    build(1);
    run(0.25f);
    gm->PuaseCome_M();
    gm->Pause_HomeBtnClicked();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(game::GameEnumsManager::_SceneToLoad, "MenuScene_New");
    world.step(0.25f);
    EXPECT_EQ(loaded(), "Loading_New");
}

}  // namespace
