// The bottle throwers: their schedule, the skip of calls that fall out of play, the push each
// bottle gets, and an empty thrower.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/BottlesThrowLeft.h"
#include "game/props/BottlesThrowRight.h"
#include "tests/game/props/PropsTestSupport.h"

namespace {

using props_test::PropWorld;
using State = game::GameManager::GameStates;

// Collects the bottles of every thrower made in a test, in order of creation. Bottle names start
// again from 0 for each thrower, so the tests pick bottles by their index here.
struct Range : PropWorld {
    std::vector<engine::GameObject*> bottles;

    template <class Thrower>
    Thrower& thrower(int count) {
        engine::GameObject& self = createThrower();
        auto& t = self.addComponent<Thrower>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject& b = world.createObject("Bottle" + std::to_string(i));
            // Bottles start inactive because a throw is recognised by its bottle becoming active;
            // thrown() counts on that.
            b.setActive(false);
            bottles.push_back(&b);
            t._Bottes.emplace_back(&b);
        }
        // The thrower is already active here, so its fields must be filled in before the world is
        // next stepped. The sideways forces are left to the test that measures them.
        t.Thrust = 400.0f;
        return t;
    }
    engine::GameObject& createThrower() { return world.createObject("Thrower"); }
    int thrown() const {
        int n = 0;
        for (engine::GameObject* b : bottles)
            n += b->activeSelf() ? 1 : 0;
        return n;
    }
};

// Each due time is sampled 0.05 s, or three frames, before and after, which pins the throw without
// depending on the exact frame. The sample at 20 s would show any further throw.
TEST(BottlesThrowRight, ThrowsAtTwoFiveEightAndElevenSecondsThenStops) {
    Range r;
    auto& thrower = r.thrower<game::BottlesThrowRight>(4);
    const struct {
        double at;
        int thrown;
    } samples[] = {{1.95, 0}, {2.05, 1},  {4.95, 1},  {5.05, 2}, {7.95, 2},
                   {8.05, 3}, {10.95, 3}, {11.05, 4}, {20.0, 4}};
    for (const auto& s : samples) {
        r.until(s.at);
        EXPECT_EQ(r.thrown(), s.thrown) << "at " << s.at;
    }
    EXPECT_FALSE(thrower.isInvoking("JumpOver"));
    // The index rests on the last bottle thrown, 3 of 0 to 3, and does not run on to the length of
    // the list.
    EXPECT_EQ(thrower.CurrentBottle.get(), r.bottles[3]);
    EXPECT_EQ(thrower.currValue, 3);
}

TEST(BottlesThrowLeft, FirstThrowAfterTwoSecondsThenEveryFive) {
    Range r;
    r.thrower<game::BottlesThrowLeft>(3);
    const struct {
        double at;
        int thrown;
    } samples[] = {{1.95, 0}, {2.05, 1}, {6.95, 1}, {7.05, 2}, {11.95, 2}, {12.05, 3}};
    for (const auto& s : samples) {
        r.until(s.at);
        EXPECT_EQ(r.thrown(), s.thrown) << "at " << s.at;
    }
}

// The call due at 5 s is lost, not postponed, but its bottle is not: currValue stays at 1, so the
// call at 8 s throws bottle 1 and bottle 2 is still waiting.
TEST(BottlesThrowRight, ACallDueOutOfPlayThrowsNothingAndKeepsTheCount) {
    Range r;
    auto& thrower = r.thrower<game::BottlesThrowRight>(3);
    r.until(2.05);
    ASSERT_EQ(r.thrown(), 1);
    // Only the state changes. The time scale is untouched, so the timed calls keep coming due and
    // the thrower itself has to turn them down.
    r.level.Check_GameState = State::Pause;
    r.until(5.05);
    EXPECT_EQ(r.thrown(), 1);
    EXPECT_EQ(thrower.currValue, 1);
    r.level.Check_GameState = State::InGame;
    r.until(8.05);
    EXPECT_TRUE(r.bottles[1]->activeSelf());
    EXPECT_FALSE(r.bottles[2]->activeSelf());
}

TEST(BottlesThrow, WithoutALevelControllerNothingIsThrown) {
    Range r;
    r.thrower<game::BottlesThrowLeft>(2);
    // Cleared after the thrower is set up but before the first step, so every call comes due
    // without a controller.
    game::GameManager::Instance = nullptr;
    r.until(8.0);
    EXPECT_EQ(r.thrown(), 0);
}

// Both throwers add to the same list, so bottle 0 belongs to the left one and bottle 1 to the
// right one. Left is negative x.
TEST(BottlesThrow, EachBottleGetsABodyAndIsPushedUpAndToItsSide) {
    Range r;
    auto& left = r.thrower<game::BottlesThrowLeft>(1);
    left.LeftForce = 200.0f;
    auto& right = r.thrower<game::BottlesThrowRight>(1);
    right.RightForce = 200.0f;
    // Six frames after the throw at 2 s, early enough that the upward push still shows in the
    // velocity.
    r.until(2.1);
    ASSERT_EQ(r.thrown(), 2);
    const engine::Rigidbody* thrownLeft = r.bottles[0]->getComponent<engine::Rigidbody>();
    const engine::Rigidbody* thrownRight = r.bottles[1]->getComponent<engine::Rigidbody>();
    // The bottles were created without a body, so one found here was added by the throw.
    ASSERT_NE(thrownLeft, nullptr);
    ASSERT_NE(thrownRight, nullptr);
    EXPECT_GT(thrownLeft->velocity().y, 1.0f);
    EXPECT_LT(thrownLeft->velocity().x, -1.0f);
    EXPECT_GT(thrownRight->velocity().y, 1.0f);
    EXPECT_GT(thrownRight->velocity().x, 1.0f);
}

// With no bottle to throw, the first call, due at 2 s, already ends the repetition and leaves
// CurrentBottle null.
TEST(BottlesThrow, AnEmptyThrowerThrowsNothingAndStopsCalling) {
    Range r;
    auto& thrower = r.thrower<game::BottlesThrowRight>(0);
    r.until(2.1);
    EXPECT_FALSE(thrower.isInvoking("JumpOver"));
    EXPECT_EQ(thrower.CurrentBottle.get(), nullptr);
}

}  // namespace
