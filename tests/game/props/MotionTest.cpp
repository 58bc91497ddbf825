// The frame-driven props: the pendulum's swing and the per-frame spin that ignores a pause, the
// fan's timed spin, the drone's flight, the fly's square, the flicker's range, the showcase
// drag-to-turn and the self-destruct.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "game/props/AirConFan.h"
#include "game/props/CharRotate.h"
#include "game/props/DroneMovement.h"
#include "game/props/FlyScript.h"
#include "game/props/Lightflicker.h"
#include "game/props/RotateObject.h"
#include "game/props/SelfDestroy.h"
#include "tests/game/props/PropsTestSupport.h"

namespace {

using props_test::PropWorld;
using props_test::signedAngle;

// pendumum_time is the time of one sweep from side to side, so a full swing takes 2 s: -10 at 0 s,
// 0 at 0.5 s, 10 at 1 s and -10 again at 2 s.
TEST(RotateObject, PendulumSwingsEvenlyAroundItsStartAngleOneWayPerTime) {
    PropWorld w;
    engine::GameObject& rope = w.world.createObject("Rope");
    auto& swing = rope.addComponent<game::RotateObject>();
    swing.r_type = game::RotateObject::Typee::Pendulum;
    swing.pendulum_dist = 10.0f;
    swing.pendumum_time = 1.0f;
    // Folded so that a reading of 350 degrees counts as -10 and can be compared with the limits.
    auto angle = [&] { return signedAngle(rope.transform().localEulerAngles().z); };

    // The first step brings elapsed to 0, the moment the swing starts from its lowest angle.
    w.step();
    EXPECT_NEAR(angle(), -10.0f, 0.1f);
    w.until(0.5);
    EXPECT_NEAR(angle(), 0.0f, 0.5f);
    w.until(1.0);
    EXPECT_NEAR(angle(), 10.0f, 0.1f);
    w.until(2.0);
    EXPECT_NEAR(angle(), -10.0f, 0.1f);
    float lowest = 0.0f;
    float highest = 0.0f;
    // Two more full swings, from 2 s to 6 s, must reach both limits and pass neither.
    while (w.elapsed < 6.0) {
        w.step();
        lowest = std::min(lowest, angle());
        highest = std::max(highest, angle());
    }
    EXPECT_NEAR(lowest, -10.0f, 0.1f);
    EXPECT_NEAR(highest, 10.0f, 0.1f);
    EXPECT_NEAR(rope.transform().localEulerAngles().x, 0.0f, 1e-3f);
}

// The speed is in degrees per frame, not per second: ten frames at 2 give 20 degrees, even with
// the time scale at zero.
TEST(RotateObject, SpinsByItsSpeedEveryFrameEvenWhilePaused) {
    PropWorld w;
    engine::GameObject& wheel = w.world.createObject("Wheel");
    auto& spin = wheel.addComponent<game::RotateObject>();
    spin.axis = game::RotateObject::RotationAxis::Y;
    spin.speed = 2.0f;
    // The starting angle is read after a first step, so that whatever the prop does when it starts
    // is not counted.
    w.step();
    const float start = wheel.transform().localEulerAngles().y;
    w.world.time().timeScale = 0.0f;
    w.step(10);
    EXPECT_NEAR(wheel.transform().localEulerAngles().y - start, 20.0f, 1e-3f);
}

// Sixty frames of 1/60 s at 90 degrees per second make a quarter turn. The tolerance of 2 degrees
// leaves room for one frame more or less, which is 1.5 degrees.
TEST(AirConFan, TurnsAtItsSpeedInDegreesPerSecondAndStopsWhilePaused) {
    PropWorld w;
    engine::GameObject& fan = w.world.createObject("Fan");
    fan.addComponent<game::AirConFan>().speed = 90.0f;
    w.step();
    const float start = fan.transform().localEulerAngles().z;
    w.step(60);
    EXPECT_NEAR(signedAngle(fan.transform().localEulerAngles().z - start), 90.0f, 2.0f);
    const float held = fan.transform().localEulerAngles().z;
    w.world.time().timeScale = 0.0f;
    w.step(30);
    EXPECT_FLOAT_EQ(fan.transform().localEulerAngles().z, held);
}

// The drone starts at the origin, not at either end, so its first leg covers 4 units: halfway, at
// 4 s, it is at x = 2. The second leg runs from 4 to -4 and ends at 16 s. IsRight holds on the way
// to Init_Pos, here towards positive x.
TEST(DroneMovement, FliesEightSecondsEachWayBankingAndTurningItsTyresTheWayItGoes) {
    PropWorld w;
    engine::GameObject& drone = w.world.createObject("Drone");
    engine::GameObject& tyre = w.world.createObject("Tyre", &drone);
    auto& fly = drone.addComponent<game::DroneMovement>();
    fly.Init_Pos = {4, 0, 0};
    fly.EndPos = {-4, 0, 0};
    fly.TyreSpeed = 1.0f;
    fly.Tyres.emplace_back(&tyre);

    // Measures the tyre's local angle, so the banking of its parent drone stays out of the result.
    // TyreSpeed 1 gives one degree a frame, with its sign following the direction of flight.
    auto tyreTurn = [&](int frames) {
        const float before = tyre.transform().localEulerAngles().z;
        w.step(frames);
        return signedAngle(tyre.transform().localEulerAngles().z - before);
    };
    w.until(0.5);
    EXPECT_TRUE(fly.IsRight);
    EXPECT_NEAR(signedAngle(drone.transform().eulerAngles().z), 5.0f, 0.3f);
    EXPECT_NEAR(tyreTurn(10), 10.0f, 1e-3f);
    // The bank is temporary: 5 degrees half a second into the leg and level again by 1 s.
    w.until(1.0);
    EXPECT_NEAR(signedAngle(drone.transform().eulerAngles().z), 0.0f, 0.3f);
    w.until(4.0);
    EXPECT_NEAR(drone.transform().position().x, 2.0f, 0.05f);
    // Half a second into the return leg, the same point at which the first leg was sampled, so the
    // bank is mirrored.
    w.until(8.5);
    EXPECT_FALSE(fly.IsRight);
    EXPECT_NEAR(signedAngle(drone.transform().eulerAngles().z), -5.0f, 0.3f);
    EXPECT_NEAR(tyreTurn(10), -10.0f, 1e-3f);
    w.until(16.0);
    EXPECT_NEAR(drone.transform().position().x, -4.0f, 0.05f);
}

TEST(FlyScript, NeverLeavesItsSquareAndKeepsWandering) {
    PropWorld w;
    // A fixed seed makes the wandering repeatable, so a failure comes back at the same frame.
    w.world.random().seed(7);
    engine::GameObject& fly = w.world.createObject("Fly");
    fly.addComponent<game::FlyScript>();
    float reach = 0.0f;
    float travelled = 0.0f;
    glm::vec3 last = fly.transform().position();
    // Two minutes of frames, checked one by one, because a brief step outside the square would be
    // missed by sampling.
    for (int i = 0; i < 60 * 120; ++i) {
        w.step();
        const glm::vec3 p = fly.transform().position();
        ASSERT_LE(std::abs(p.x), 5.0f) << "frame " << i;
        ASSERT_LE(std::abs(p.y), 5.0f) << "frame " << i;
        reach = std::max(reach, std::max(std::abs(p.x), std::abs(p.y)));
        travelled += glm::length(p - last);
        last = p;
    }
    // Staying inside would also be true of a fly that never moved, so it must also get well away
    // from the centre and cover some distance.
    EXPECT_GT(reach, 2.0f);
    EXPECT_GT(travelled, 50.0f);
}

TEST(Lightflicker, StaysWithinItsBoundsAndFlickers) {
    PropWorld w;
    engine::GameObject& lamp = w.world.createObject("Lamp");
    engine::Light& light = lamp.addComponent<engine::Light>();
    lamp.addComponent<game::Lightflicker>();
    float lowest = 10.0f;
    float highest = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        w.step();
        ASSERT_GE(light.intensity, 0.5f);
        ASSERT_LE(light.intensity, 2.5f);
        // The first frame must keep to the bounds but is left out of the spread, so a single jump
        // from the starting value cannot pass for flickering.
        if (i > 0) {
            lowest = std::min(lowest, light.intensity);
            highest = std::max(highest, light.intensity);
        }
    }
    EXPECT_GT(highest - lowest, 0.3f);
}

// The turn depends on the distance from the press point, not on the last movement: 100 of 1000
// pixels is 0.1, times 4 is 0.4 degrees a frame, so ten still frames add 4 degrees.
TEST(CharRotate, TurnsByTheOffsetFromThePressPointUntilReleasedAndIgnoresTheTopEdge) {
    PropWorld w;
    engine::Input& input = engine::Input::install(w.world);
    input.setScreenSize({1000, 1000});
    engine::GameObject& gun = w.world.createObject("Showcase");
    auto& turn = gun.addComponent<game::CharRotate>();
    auto yaw = [&] { return signedAngle(gun.transform().eulerAngles().y); };
    w.step();

    input.feedTouch(0, engine::TouchPhase::Began, {200, 500});
    w.step();
    EXPECT_TRUE(turn.isRotating);
    input.feedTouch(0, engine::TouchPhase::Moved, {300, 500});  // a tenth of the width
    w.step();
    // Held still away from the press point: 0.1 × 4 degrees about up, every frame.
    const float held = yaw();
    w.step(10);
    EXPECT_NEAR(yaw() - held, 4.0f, 1e-3f);
    input.feedTouch(0, engine::TouchPhase::Ended, {300, 500});
    w.step();
    // Read after the frame that handles the release, so only turning that goes on afterwards would
    // fail the check.
    const float released = yaw();
    w.step(5);
    EXPECT_FALSE(turn.isRotating);
    EXPECT_FLOAT_EQ(yaw(), released);

    // The top sixth of the screen belongs to the buttons there.
    input.feedTouch(0, engine::TouchPhase::Began, {200, 100});
    // Screen y counts down from the top: 100 of 1000 lies within the top sixth, which ends near
    // 167, whereas the earlier press at 500 lay below it.
    w.step();
    EXPECT_FALSE(turn.isRotating);
}

TEST(SelfDestroy, RemovesItsObjectAfterItsTime) {
    PropWorld w;
    // The time is set before the first step, so the object's two seconds count from that step; the
    // checks fall 0.05 s either side.
    w.world.createObject("Shards").addComponent<game::SelfDestroy>().time = 2.0f;
    w.until(1.95);
    EXPECT_NE(w.world.find("Shards"), nullptr);
    w.until(2.05);
    EXPECT_EQ(w.world.find("Shards"), nullptr);
}

}  // namespace
