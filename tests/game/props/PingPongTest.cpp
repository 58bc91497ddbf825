// The tween-driven back-and-forth props: the mover's legs and pauses, the barricade's hold before
// each return, the drone's default easing, and the staggered bobbing row of bottles.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/props/BarrigadeRotate.h"
#include "game/props/BottlesMove.h"
#include "game/props/DroneAction.h"
#include "game/props/MoveObject.h"
#include "tests/game/props/PropsTestSupport.h"

namespace {

using props_test::PropWorld;
using props_test::signedAngle;

// A moment and the value due then. Lists of samples must be in rising order of time, because
// until() only steps forward.
struct Sample {
    double at;
    float expected;
};

// One schedule shared by both mover types, so that any difference between them fails one of the
// two tests.
template <class Mover>
void checkSixSecondCycle() {
    PropWorld w;
    engine::GameObject& holder = w.world.createObject("Holder");
    holder.transform().setPosition({0, 5, 0});  // local positions: the parent's offset stays out
    engine::GameObject& box = w.world.createObject("Box", &holder);
    // The mover sits on an object of its own and moves the box through Obj, not itself.
    auto& mover = w.world.createObject("Mover").template addComponent<Mover>();
    mover.Obj = &box;
    mover.Init_Pos = {1, 0, 0};
    mover.EndPos = {-1, 0, 0};
    mover.m_Time = 2.0f;
    mover.m_delay = 1.0f;
    mover.ease_Type = engine::Ease::Linear;

    // Delay 1 s, 2 s to Init_Pos, delay 1 s, 2 s to EndPos: 6 s a cycle, pausing at both ends.
    const Sample samples[] = {{0.5, 0.0f}, {2.0, 0.5f},   {3.0, 1.0f},  {3.9, 1.0f},
                              {5.0, 0.0f}, {6.0, -1.0f},  {6.9, -1.0f}, {8.0, 0.0f},
                              {9.0, 1.0f}, {12.0, -1.0f}, {15.0, 1.0f}, {18.0, -1.0f}};
    // The first leg covers only 0 to 1, so 1 s into it, at 2 s, the box is at 0.5. Later legs
    // cover the full 2 units: the leg starting at 4 s is halfway, at 0, by 5 s.
    for (const Sample& s : samples) {
        w.until(s.at);
        EXPECT_NEAR(box.transform().localPosition().x, s.expected, 0.02f) << "at " << s.at;
        EXPECT_FLOAT_EQ(box.transform().localPosition().y, 0.0f) << "at " << s.at;
    }
}

TEST(MoveObject, EachCycleOfBothLegsLastsTwiceDelayPlusTime) {
    checkSixSecondCycle<game::MoveObject>();
}

TEST(BoxDoorMove, MovesExactlyAsMoveObject) {
    checkSixSecondCycle<game::BoxDoorMove>();
}

// Without Obj the mover does not fall back on its own object, although it has a target, and it
// starts no tween at all.
TEST(MoveObject, WithoutAnObjectNothingMoves) {
    PropWorld w;
    engine::GameObject& self = w.world.createObject("Mover");
    self.addComponent<game::MoveObject>().Init_Pos = {3, 0, 0};
    w.until(2.0);
    EXPECT_EQ(self.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(w.tweens.activeCount(), 0u);
}

// The barricade already stands at EndPos, so the cycle opens with the hold. A leg takes
// TimmerSpeed, 1 s, which makes 7 s in all: five of holding, one back and one out.
TEST(BarrigadeRotate, HoldsEndPosFiveSecondsBeforeEachReturnAndNeverPausesAtInitPos) {
    PropWorld w;
    engine::GameObject& barricade = w.world.createObject("Barricade");
    barricade.transform().setEulerAngles({0, 90, 0});
    auto& rotate = barricade.addComponent<game::BarrigadeRotate>();
    rotate.Init_Pos = {0, 0, 0};
    rotate.EndPos = {0, 90, 0};
    rotate.TimmerSpeed = 1.0f;

    // Hold 0-5, back 5-6, out again 6-7, hold 7-12, back 12-13.
    const Sample samples[] = {{2.5, 90.0f}, {4.9, 90.0f}, {5.5, 45.0f},  {6.0, 0.0f},
                              {6.5, 45.0f}, {7.0, 90.0f}, {11.9, 90.0f}, {12.5, 45.0f},
                              {13.0, 0.0f}, {13.5, 45.0f}};
    for (const Sample& s : samples) {
        w.until(s.at);
        EXPECT_NEAR(signedAngle(barricade.transform().eulerAngles().y), s.expected, 1.0f)
            << "at " << s.at;
    }
}

// Each leg lasts 5 s, so the drone is up at 5 s, down at 10 s and up again at 15 s.
TEST(DroneAction, RisesWithTheDefaultEaseOutExpoSinceItsEaseKeyIsUnknown) {
    PropWorld w;
    engine::GameObject& drone = w.world.createObject("Drone");
    drone.addComponent<game::DroneAction>();
    // Halfway through the first leg the curve gives 1 - 2^(-10 × 0.5) = 0.96875, a height of about
    // 0.484, far outside the tolerance for a linear rise.
    w.until(2.5);
    // Linear would be half way (0.25); ease-out exponential is nearly there.
    EXPECT_NEAR(drone.transform().localPosition().y, 0.5f * (1.0f - std::pow(2.0f, -5.0f)), 0.01f);
    w.until(5.0);
    EXPECT_NEAR(drone.transform().localPosition().y, 0.5f, 1e-4f);
    w.until(10.0);
    EXPECT_NEAR(drone.transform().localPosition().y, 0.0f, 1e-4f);
    w.until(15.0);
    EXPECT_NEAR(drone.transform().localPosition().y, 0.5f, 1e-4f);
}

// At 0.625 s bottle 0 is 0.375 s into its rise, or half way, bottle 1 is 0.125 s in, or a sixth,
// and bottle 2 has not left. The last one starts at 0.75 s and arrives at 1.5 s, when all three
// are at the top.
TEST(BottlesMove, StaggersTheBottlesAQuarterSecondApartAndKeepsBobbing) {
    PropWorld w;
    engine::GameObject& row = w.world.createObject("Row");
    auto& move = row.addComponent<game::BottlesMove>();
    move.Init_Pos = {0, 1, 0};
    move.EndPos = {0, 0, 0};
    engine::GameObject* bottles[3];
    for (int i = 0; i < 3; ++i) {
        bottles[i] = &w.world.createObject("Bottle", &row);
        move.Bottles_.emplace_back(bottles[i]);
    }
    // The component works out _delay from the number of bottles when it starts, so the list must
    // be complete before this step.
    w.step();
    EXPECT_FLOAT_EQ(move._delay, 1.0f);  // 0.25 × (3 + 1)

    // Bottle i rises from 0.25 × (i + 1) s over 0.75 s.
    w.until(0.625);
    EXPECT_NEAR(bottles[0]->transform().localPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(bottles[1]->transform().localPosition().y, 1.0f / 6.0f, 0.03f);
    EXPECT_NEAR(bottles[2]->transform().localPosition().y, 0.0f, 1e-4f);
    w.until(1.5);
    for (engine::GameObject* b : bottles)
        EXPECT_NEAR(b->transform().localPosition().y, 1.0f, 0.03f);

    // Down and up again, always within the two heights.
    float lowest = 1.0f;
    float highest = 0.0f;
    // The two extremes start at the opposite ends, so the checks after the loop pass only if the
    // bottles really went down and up again.
    while (w.elapsed < 12.0) {
        w.step();
        for (engine::GameObject* b : bottles) {
            const float y = b->transform().localPosition().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            ASSERT_GE(y, -1e-4f);
            ASSERT_LE(y, 1.0f + 1e-4f);
        }
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    // A tween still running on the first bottle after 12 s shows that the bobbing repeats instead
    // of ending after one round.
    EXPECT_GT(w.tweens.count(*bottles[0]), 0);
}

}  // namespace
