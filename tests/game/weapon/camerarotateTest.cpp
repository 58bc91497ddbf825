// The vertical look on the recoil object: the mouse axis pitches it unless finger 0 (the mouse
// button on desktop) is down, since that drag already pitches the aim camera; shots kick it up
// and the clamp bounds the kick at once, wherever the pointer last was.

#include "game/weapon/camerarotate.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::TouchPhase;
using game::camerarotate;
using ui_test::centre;

constexpr float kEps = 1e-4f;

// The pitch of the object as (-180, 180]; Euler angles read back in [0, 360).
float pitchOf(const camerarotate& look) {
    const float a = look.transform().localEulerAngles().x;
    return a > 180.0f ? a - 360.0f : a;
}

struct LookRig {
    ui_test::UiWorld w;
    camerarotate& look = w.world.createObject("Recoil").addComponent<camerarotate>();

    // Leaves the pointer at `at` as a click there does on desktop.
    void click(glm::vec2 at) { w.tap(at); }
    // The mouse moves `dy` pixels down the screen with no button held, over one frame.
    void hover(float dy) {
        w.input.feedPointerMotion({0.0f, dy});
        w.step();
    }
};

TEST(camerarotate, TheMouseAxisPitchesOnlyWhileFingerZeroIsUp) {
    LookRig r;
    r.click(centre());
    // 100 px up: 100 x 6 x 0.5 x (1/60 x 1) = 5 degrees.
    r.hover(-100);
    EXPECT_NEAR(r.look.rotationY, 5.0f, kEps);

    // The same movement as a drag (the mouse held) pitches the aim camera only.
    r.w.input.feedTouch(0, TouchPhase::Began, centre());
    r.w.step();
    r.w.input.feedTouch(0, TouchPhase::Moved, centre(0, -100));
    r.hover(-100);
    // Released in the frame of the last movement: that frame is still part of the drag.
    r.w.input.feedTouch(0, TouchPhase::Ended, centre(0, -200));
    r.hover(-100);
    EXPECT_NEAR(r.look.rotationY, 5.0f, kEps);

    r.w.input.feedButton("Aim", true);
    r.hover(-100);
    EXPECT_NEAR(r.look.rotationY, 5.0f + 100 * 2 * 0.5f / 60, kEps) << "aim sensitivity 2";
}

TEST(camerarotate, TheTopAndRightSixthAreOutOfTheLookArea) {
    const struct {
        glm::vec2 pointer;
        bool looks;
    } cases[] = {
        {{100, 1000}, true},
        {{1590, 190}, true},
        {{1610, 540}, false},  // right of 1920 / 1.2
        {{960, 170}, false},   // above the bottom 1080 / 1.2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        LookRig r;
        r.click(c.pointer);
        r.hover(-100);
        EXPECT_NEAR(r.look.rotationY, c.looks ? 5.0f : 0.0f, kEps);
    }
}

TEST(camerarotate, RecoilKicksUpAndIsClampedAndShownEvenWithThePointerInTheRightSixth) {
    LookRig r;
    r.look.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    r.click({1800, 900});  // where the fire button sits
    r.look.dorecoil(5.0f);
    EXPECT_NEAR(r.look.rotationY, 5 * 20.0f / 60, kEps);
    r.w.step();
    EXPECT_NEAR(pitchOf(r.look), -5 * 20.0f / 60, 1e-3f);

    for (int shot = 0; shot < 20; ++shot)
        r.look.dorecoil(5.0f);
    r.w.step();
    EXPECT_EQ(r.look.rotationY, 20.0f);
    const glm::vec3 e = r.look.transform().localEulerAngles();
    EXPECT_NEAR(pitchOf(r.look), -20.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f) << "the yaw is kept";

    r.click(centre());
    r.hover(2000);
    EXPECT_EQ(r.look.rotationY, -20.0f);
}

TEST(camerarotate, OverTheUiNothingHappensAndEscapeFlipsStopEveryFrameItIsHeld) {
    LookRig r;
    r.w.image(r.w.canvas("Controls"), "ShootBtn", {200, 200});
    r.w.step();  // a frame time for the kick
    r.w.input.feedKey("Escape", true);
    r.w.input.feedTouch(0, TouchPhase::Began, centre());
    r.look.dorecoil(5.0f);
    r.w.step(3);
    EXPECT_FALSE(r.look.stop);
    EXPECT_EQ(pitchOf(r.look), 0.0f) << "the kick waits";

    r.w.input.feedTouch(0, TouchPhase::Ended, centre());
    r.w.step(2);  // the release frame is still over the button
    EXPECT_TRUE(r.look.stop);
    r.w.step();
    EXPECT_FALSE(r.look.stop);
    EXPECT_LT(pitchOf(r.look), -1.0f);
}

}  // namespace
