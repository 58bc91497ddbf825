// The second chance between a loss and the fail screen: the offer page with its 4 s bar, and
// the play it gives back, by time and by bullets, with both clocks running.

#include "game/level/Prelf.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"

#include "tests/game/level/LevelTestSupport.h"

namespace {

using game::GameManager;
using game::Prelf;
using State = GameManager::GameStates;
using level_test::EmptyMagazineWatch;
using level_test::LevelScene;

TEST_F(LevelScene, AClockTimeOutOffersASecondChanceThatGivesFifteenSeconds) {
    times = {3, 3, 3};
    build(1);
    ASSERT_TRUE(runUntil([&] { return offerPage->activeSelf(); }, 4.0f));
    EXPECT_EQ(loaded(), "");
    EXPECT_TRUE(gm->isfailedWithTimer);
    EXPECT_TRUE(game::StaticVariables::From_Timer);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(gm->Check_GameState, State::LevelFail);
    EXPECT_FALSE(clock->TimerCanRun);
    EXPECT_TRUE(Prelf::instance->isPrelf);
    run(2.0f);
    EXPECT_EQ(loaded(), "");  // the clock's repeated time-out changes nothing while it is up

    Prelf::instance->PreLfSuccessEvent();
    EXPECT_FALSE(offerPage->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(gm->Check_GameState, State::InGame);
    EXPECT_FLOAT_EQ(gm->levelTime, 15.0f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 15.0f);
    EXPECT_TRUE(clock->TimerCanRun);
    EXPECT_EQ(timerLabel->text, "00:15");
    EXPECT_FLOAT_EQ(offerBar->fillAmount, 1.0f);

    run(14.0f);
    EXPECT_EQ(loaded(), "");
    EXPECT_EQ(timerLabel->text, "00:01");
    EXPECT_FLOAT_EQ(clock->TimeInSec, 1.0f);
    run(1.0f);  // a second loss in the same attempt: no second offer
    EXPECT_EQ(loaded(), "LevelFail_New");
}

TEST_F(LevelScene, AnEmptyMagazineOffersASecondChanceThatRefillsIt) {
    build(1);
    object("WeaponSelector").addComponent<EmptyMagazineWatch>();
    run(2.0f);
    gun->currentammo = 0;  // the last bullet missed
    run(0.75f);
    EXPECT_FALSE(offerPage->activeSelf());  // the request is a second away
    ASSERT_TRUE(runUntil([&] { return offerPage->activeSelf(); }, 0.5f));
    EXPECT_FALSE(gm->isfailedWithTimer);
    EXPECT_FALSE(game::StaticVariables::From_Timer);
    const float left = gm->levelTime;
    run(2.0f);  // the weapon selector keeps asking meanwhile
    EXPECT_FLOAT_EQ(gm->levelTime, left);
    EXPECT_EQ(loaded(), "");

    Prelf::instance->PreLfSuccessEvent();
    EXPECT_EQ(gun->currentammo, 3);
    EXPECT_EQ(gm->Check_GameState, State::InGame);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(clock->TimerCanRun);
    // The refill as the gun does it: empty while it reloads, then full; the requests asked for
    // meanwhile come due after it.
    gun->currentammo = 0;
    gun->isreloading = true;
    run(0.25f);
    gun->currentammo = 5;
    gun->isreloading = false;
    run(3.0f);
    EXPECT_EQ(loaded(), "");
    EXPECT_FALSE(offerPage->activeSelf());
    EXPECT_FLOAT_EQ(gm->levelTime, left - 3.25f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, left - 3.25f);

    gun->currentammo = 0;  // empty again: straight to the fail screen
    run(1.25f);
    EXPECT_EQ(loaded(), "LevelFail_New");
}

// The clock ran out within the weapon selector's second after the last bullet: the level has
// lost both ways, and a watched video must leave something to play with.
TEST_F(LevelScene, ASecondChanceAfterLosingBothWaysGivesTimeAndBullets) {
    times = {3, 3, 3};
    build(1);
    object("WeaponSelector").addComponent<EmptyMagazineWatch>();
    run(2.5f);
    gun->currentammo = 0;  // the last bullet, half a second before the clock ends
    ASSERT_TRUE(runUntil([&] { return offerPage->activeSelf(); }, 1.0f));
    EXPECT_TRUE(gm->isfailedWithTimer);

    engine::log::Capture capture;
    Prelf::instance->PreLfSuccessEvent();
    EXPECT_FLOAT_EQ(gm->levelTime, 15.0f);
    // This fixture's gun is never live, so it answers the refill it is asked for with a warning.
    EXPECT_TRUE(capture.contains("the magazine is not refilled")) << "no refill was asked for";
    gun->currentammo = 5;  // what the refill of a live gun ends with
    run(3.0f);
    EXPECT_EQ(loaded(), "");
    EXPECT_FALSE(offerPage->activeSelf());
    EXPECT_EQ(gm->Check_GameState, State::InGame);
}

// An earlier loss by time in the run must not speak for this one.
TEST_F(LevelScene, TheFailReasonIsTheCauseOfThisLoss) {
    game::StaticVariables::From_Timer = true;
    withOfferPage = false;
    build(1);
    object("WeaponSelector").addComponent<EmptyMagazineWatch>();
    run(1.0f);
    gun->currentammo = 0;
    ASSERT_TRUE(runUntil([&] { return loaded() == "LevelFail_New"; }, 1.5f));
    EXPECT_FALSE(game::StaticVariables::From_Timer);
}

TEST_F(LevelScene, TheOfferEndsInTheFailScreenWhenItsBarRunsOutOrIsDeclined) {
    for (bool decline : {false, true}) {
        SCOPED_TRACE(decline ? "declined" : "bar ran out");
        levels.clear();
        warningTexts.clear();
        times = {1, 1, 1};
        build(1);
        ASSERT_TRUE(runUntil([&] { return offerPage->activeSelf(); }, 2.0f));
        if (decline) {
            Prelf::instance->NoThanksBtnClicked();
        } else {
            run(3.75f);
            EXPECT_EQ(loaded(), "");
            EXPECT_FLOAT_EQ(offerBar->fillAmount, 0.0625f);
        }
        world.step(0.25f);
        EXPECT_EQ(loaded(), "LevelFail_New");
        scenes.loadNow("LoadingScene");
    }
}

TEST_F(LevelScene, WithoutAnOfferPageTheFirstLossFailsAtOnce) {
    withOfferPage = false;
    build(1);
    run(1.0f);
    gun->currentammo = 0;
    gm->LevelFail_M();
    world.step(0.25f);
    EXPECT_EQ(loaded(), "LevelFail_New");
}

}  // namespace
