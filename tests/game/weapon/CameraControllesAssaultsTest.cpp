// The aim camera: drags turn it at a rate that follows the target field of view and the number
// of fingers, a finger on the joystick never turns it, the angles stop at their limits, and
// nothing moves outside play. The zoom toggle switches the target and the button's picture.

#include "game/weapon/CameraControllesAssaults.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"
#include "game/state/PlayerSettings.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::TouchPhase;
using game::CameraControllesAssaults;
using game::GameManager;
using ui_test::centre;

constexpr float kEps = 1e-4f;

// An angle in degrees as (-180, 180], the way the aim angles are kept.
float signedAngle(float degrees) {
    const float a = std::fmod(degrees, 360.0f);
    return a > 180.0f ? a - 360.0f : (a <= -180.0f ? a + 360.0f : a);
}

// A level in play with the aim camera on its own object, started and at rest. The level
// controller sits on a detached object so only its state takes part.
struct AimRig {
    ui_test::UiWorld w;
    GameManager& level = w.world.createDetached("Level").addComponent<GameManager>();
    engine::GameObject& canvas = w.canvas("Controls");
    engine::Camera* camera = nullptr;
    CameraControllesAssaults* aim = nullptr;

    AimRig() {
        GameManager::Instance = &level;
        level.Check_GameState = GameManager::GameStates::InGame;
        engine::GameObject& o = w.world.createObject("MainCamera");
        camera = &o.addComponent<engine::Camera>();
        aim = &o.addComponent<CameraControllesAssaults>();
        w.step();
    }

    void down(int finger, glm::vec2 at) { w.input.feedTouch(finger, TouchPhase::Began, at); }
    void move(int finger, glm::vec2 to) { w.input.feedTouch(finger, TouchPhase::Moved, to); }
    void up(int finger, glm::vec2 at) { w.input.feedTouch(finger, TouchPhase::Ended, at); }

    // Finger 0 goes down at the centre, moves by `delta` in one frame and lifts.
    void drag(glm::vec2 delta) {
        down(0, centre());
        w.step();
        move(0, centre() + delta);
        w.step();
        up(0, centre() + delta);
        w.step();
    }
};

TEST(CameraControllesAssaults, DragTurnsByFieldOfViewOver400PerPixelTimesHalfTheFingers) {
    const struct {
        const char* name;
        int fingers;
        bool zoomed;
        float degreesPerPixel;
    } cases[] = {
        {"one finger at 60", 1, false, 0.075f},
        // Each finger adds its own delta and the factor n x 0.5 doubles.
        {"two fingers the same way", 2, false, 0.3f},
        {"one finger zoomed to 40", 1, true, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AimRig r;
        if (c.zoomed) r.aim->ZoomCamera();
        for (int f = 0; f < c.fingers; ++f)
            r.down(f, centre(0, 100.0f * static_cast<float>(f)));
        r.w.step();
        // 20 px right and 10 px up the screen: yaw right, pitch up.
        for (int f = 0; f < c.fingers; ++f)
            r.move(f, centre(20, 100.0f * static_cast<float>(f) - 10));
        r.w.step();
        EXPECT_NEAR(r.aim->rotationX, 20 * c.degreesPerPixel, kEps);
        EXPECT_NEAR(r.aim->rotationY, 10 * c.degreesPerPixel, kEps);
    }
}

// The player's aim settings scale the drag rule and may turn the pitch the other way; the
// clamps stay as they are.
TEST(CameraControllesAssaults, TheAimSettingsScaleAndInvertTheDrag) {
    const struct {
        const char* name;
        float sensitivity;
        bool invert;
        float yawPerPixel, pitchPerPixel;
    } cases[] = {
        {"the plain drag", 1.0f, false, 0.075f, 0.075f},
        {"twice as sensitive", 2.0f, false, 0.15f, 0.15f},
        {"the slowest", 0.25f, false, 0.01875f, 0.01875f},
        {"inverted", 1.0f, true, 0.075f, -0.075f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AimRig r;
        auto& prefs =
            r.w.world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
        prefs.setFloat(game::settings::kAimSensitivityKey, c.sensitivity);
        prefs.setString(game::settings::kInvertAimKey, c.invert ? "true" : "false");
        r.down(0, centre());
        r.w.step();
        r.move(0, centre(20, -10));
        r.w.step();
        EXPECT_NEAR(r.aim->rotationX, 20 * c.yawPerPixel, kEps);
        EXPECT_NEAR(r.aim->rotationY, 10 * c.pitchPerPixel, kEps);
    }
}

TEST(CameraControllesAssaults, TheCameraEasesTowardsTheAimAnglesWithThePitchNegated) {
    AimRig r;
    r.drag({200, -100});  // 15 degrees right, 7.5 up
    ASSERT_NEAR(r.aim->rotationX, 15.0f, kEps);
    // Factor 2 x frame time per frame: after the drag frame and one more, 1 - (29/30)^2 of it.
    EXPECT_NEAR(r.aim->FinalRotWithLerp.x, 15.0f * (1.0f - (29.0f / 30) * (29.0f / 30)), 1e-3f);
    r.w.step(600);
    const glm::vec3 e = r.aim->transform().localEulerAngles();
    EXPECT_NEAR(signedAngle(e.x), r.aim->extraXVal - 7.5f, 1e-2f);
    EXPECT_NEAR(signedAngle(e.y), r.aim->extraYVal + 15.0f, 1e-2f);
    // The sway is a hundredth of a degree, following the time since the world started.
    const auto t = static_cast<float>(r.w.world.time().time);
    EXPECT_NEAR(r.aim->extraXVal, std::sin(t) / 100.0f, 1e-6f);
    EXPECT_NEAR(r.aim->extraYVal, std::cos(t) / 100.0f, 1e-6f);
}

TEST(CameraControllesAssaults, AJoystickFingerNeverTurnsTheCameraUntilItLifts) {
    AimRig r;
    r.w.image(r.canvas, "Joystick_BG", {300, 300}, {-700, -300});
    const glm::vec2 stick{260, 840};

    r.down(1, stick);
    r.down(0, centre());
    r.w.step();
    // The joystick finger leaves the joystick by far; the other finger drags 10 px right.
    r.move(1, stick + glm::vec2(600, -400));
    r.move(0, centre(10, 0));
    r.w.step();
    EXPECT_EQ(r.aim->Ignorevalue, 1);
    // Only finger 0 turns it, but both count in n: 10 px x 0.15 x (2 x 0.5).
    EXPECT_NEAR(r.aim->rotationX, 1.5f, kEps);

    // Alone and off the joystick, it still does not turn the camera.
    r.up(0, centre(10, 0));
    r.w.step();
    r.move(1, stick + glm::vec2(700, -400));
    r.w.step();
    EXPECT_NEAR(r.aim->rotationX, 1.5f, kEps);

    r.up(1, stick + glm::vec2(700, -400));
    r.w.step();
    EXPECT_EQ(r.aim->Ignorevalue, -1);
    r.down(1, centre());
    r.w.step();
    r.move(1, centre(10, 0));
    r.w.step();
    EXPECT_NEAR(r.aim->rotationX, 1.5f + 10 * 0.075f, kEps) << "the next finger aims again";
}

TEST(CameraControllesAssaults, OnlyTheControlsCanvasHoldsAJoystickFingerWhenItIsSet) {
    AimRig r;
    engine::GameObject& other = r.w.canvas("Popups");
    r.w.image(other, "JoystickHint", {300, 300});
    r.aim->_Raycaster = r.canvas.getComponent<engine::Canvas>();
    r.drag({10, 0});
    EXPECT_EQ(r.aim->Ignorevalue, -1);
    EXPECT_NEAR(r.aim->rotationX, 10 * 0.075f, kEps);
}

TEST(CameraControllesAssaults, DraggingPastTheLimitsStopsAtTheLimitPlusK) {
    const struct {
        const char* name;
        bool zoomed;
        glm::vec2 delta;
        float x, y;
    } cases[] = {
        {"right and up at 60", false, {5000, -5000}, 60.15f, 30.15f},
        {"left and down at 60", false, {-5000, 5000}, -59.85f, -29.85f},
        {"right zoomed", true, {5000, 0}, 60.1f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AimRig r;
        if (c.zoomed) r.aim->ZoomCamera();
        r.drag(c.delta);
        EXPECT_NEAR(r.aim->rotationX, c.x, kEps);
        EXPECT_NEAR(r.aim->rotationY, c.y, kEps);
    }
}

TEST(CameraControllesAssaults, OutsidePlayDragsDoNothingAndTheSwayStops) {
    const struct {
        const char* name;
        void (*set)(AimRig&);
    } cases[] = {
        {"paused", [](AimRig& r) { r.w.world.time().timeScale = 0.0f; }},
        {"level complete",
         [](AimRig& r) { r.level.Check_GameState = GameManager::GameStates::LevelComplete; }},
        {"pause state",
         [](AimRig& r) { r.level.Check_GameState = GameManager::GameStates::Pause; }},
        {"no level controller", [](AimRig&) { GameManager::Instance.reset(); }},
        {"ignoring input", [](AimRig& r) { r.aim->Ignorenow = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AimRig r;
        r.w.step(30);  // sway under way
        c.set(r);
        const float swayX = r.aim->extraXVal;
        const glm::vec3 pose = r.aim->transform().localEulerAngles();
        r.drag({300, -300});
        r.w.step(30);
        EXPECT_EQ(r.aim->rotationX, 0.0f);
        EXPECT_EQ(r.aim->rotationY, 0.0f);
        EXPECT_EQ(r.aim->extraXVal, swayX);
        EXPECT_EQ(r.aim->transform().localEulerAngles(), pose);
    }
}

TEST(CameraControllesAssaults, TheZoomButtonTogglesTheTargetAndItsPicture) {
    ui_test::UiWorld w;
    // A level played before left the shared target zoomed and the speed changed.
    CameraControllesAssaults::_targetFieldOfView = 40.0f;
    CameraControllesAssaults::speed = 3.0f;
    engine::GameObject& canvas = w.canvas("Controls");
    engine::Image& zoomBtn = w.image(canvas, "ZoomBtn", {100, 100}, {800, 400});  // (1760, 140)
    zoomBtn.sprite = "ui/zoom_in.png";
    auto& aim = w.world.createObject("MainCamera").addComponent<CameraControllesAssaults>();
    aim.Btn_Zoom = &zoomBtn;
    aim.Tex_Zoom1 = "ui/zoom_in.png";
    aim.Tex_Zoom2 = "ui/zoom_out.png";
    w.step();
    EXPECT_EQ(CameraControllesAssaults::_targetFieldOfView, 60.0f);
    EXPECT_EQ(CameraControllesAssaults::speed, 10.0f);

    const struct {
        glm::vec2 press;
        bool zoomed;
        float target;
        const char* sprite;
    } presses[] = {
        {{1760, 140}, true, 40.0f, "ui/zoom_out.png"},
        {{960, 540}, true, 40.0f, "ui/zoom_out.png"},   // off the button
        {{1720, 100}, false, 60.0f, "ui/zoom_in.png"},  // its corner
        {{1760, 140}, true, 40.0f, "ui/zoom_out.png"},
    };
    for (const auto& p : presses) {
        aim.ButtonEventDown(p.press);
        EXPECT_EQ(aim.zoomMode, p.zoomed);
        EXPECT_EQ(CameraControllesAssaults::_targetFieldOfView, p.target);
        EXPECT_EQ(zoomBtn.sprite, p.sprite);
    }
    // A plain button bound to ZoomCamera switches the picture too.
    aim.ZoomCamera();
    EXPECT_EQ(CameraControllesAssaults::_targetFieldOfView, 60.0f);
    EXPECT_EQ(zoomBtn.sprite, "ui/zoom_in.png");
}

TEST(CameraControllesAssaults, SetFieldOfViewStepsAtItsSpeedAndSnapsWithinADegree) {
    AimRig r;
    r.aim->ZoomCamera();  // target 40
    const struct {
        float from, to;
    } cases[] = {
        {60.0f, 60.0f - 10.0f / 60},
        {30.0f, 30.0f + 10.0f / 60},
        {40.9f, 40.0f},
        {39.1f, 40.0f},
    };
    for (const auto& c : cases) {
        r.camera->fieldOfView = c.from;
        r.aim->SetFieldOfView();
        EXPECT_NEAR(r.camera->fieldOfView, c.to, kEps) << "from " << c.from;
    }
    // The frame itself leaves the field of view to the gun.
    r.camera->fieldOfView = 60.0f;
    r.w.step(10);
    EXPECT_EQ(r.camera->fieldOfView, 60.0f);
}

}  // namespace
