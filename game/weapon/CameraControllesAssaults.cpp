/*
 * Turns the view by touch drags and eases the camera's field of view between a normal and a zoomed
 * value. Each frame of play, onUpdate adds the drags to rotationX and rotationY, leaves out the
 * finger on the joystick, clamps both angles and lets a smoothed copy follow them into the
 * transform. ZoomCamera only changes the target field of view; SetFieldOfView has to be called
 * repeatedly to move the camera there. Drag speed depends on that same target, so zooming also
 * changes how fast the view turns.
 */
#include "game/weapon/CameraControllesAssaults.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "game/state/PlayerSettings.h"

namespace game {
namespace {

// k = field of view / 400 degrees per drag pixel: 0.15 at 60, of which one finger gets half.
constexpr float kPixelsPerDegree = 400.0f;

// With no GameManager the answer is false, and onUpdate then leaves the view as it is.
bool inPlay() {
    const GameManager* gm = GameManager::Instance.get();
    return gm != nullptr && gm->Check_GameState == GameManager::GameStates::InGame;
}

// Never asserts on limits authored the wrong way round, unlike std::clamp.
float clampTo(float v, float lo, float hi) {
    // When lo is above hi the result is hi: clampTo(0, 10, -10) goes to 10 and then to -10.
    return std::min(std::max(v, lo), hi);
}

}  // namespace

void CameraControllesAssaults::describe(engine::TypeBuilder<CameraControllesAssaults>& t) {
    t.field("_minXAngle", &CameraControllesAssaults::_minXAngle);
    t.field("_maxXAngle", &CameraControllesAssaults::_maxXAngle);
    t.field("_minYAngle", &CameraControllesAssaults::_minYAngle);
    t.field("_maxYAngle", &CameraControllesAssaults::_maxYAngle);
    t.field("rotationY", &CameraControllesAssaults::rotationY);
    t.field("rotationX", &CameraControllesAssaults::rotationX);
    t.field("Btn_Zoom", &CameraControllesAssaults::Btn_Zoom);
    t.field("Tex_Zoom1", &CameraControllesAssaults::Tex_Zoom1);
    t.field("Tex_Zoom2", &CameraControllesAssaults::Tex_Zoom2);
    t.field("Ignorenow", &CameraControllesAssaults::Ignorenow);
    t.field("_Raycaster", &CameraControllesAssaults::_Raycaster);
    t.method("ZoomCamera", &CameraControllesAssaults::ZoomCamera);
    t.method("ButtonEventDown", &CameraControllesAssaults::ButtonEventDown);
    t.method("SetFieldOfView", &CameraControllesAssaults::SetFieldOfView);
    t.method("ExtraZoom", &CameraControllesAssaults::ExtraZoom);
}

void CameraControllesAssaults::onCreate() {
    myScript = handle<CameraControllesAssaults>();
}

void CameraControllesAssaults::onStart() {
    transform().setLocalEulerAngles({extraXVal - rotationY, rotationX + extraYVal, 0.0f});
    // The smoothing starts from the authored pose, so the view does not swing in from zero.
    FinalRotWithLerp = {rotationX, rotationY, 0.0f};
    _targetFieldOfView = kNormalFieldOfView;
    speed = kStartSpeed;
    _targetCamera = gameObject().getComponent<engine::Camera>();
}

// True when a graphic under the point has "Joystick" in its name. If _Raycaster is set, only
// graphics on that canvas count; otherwise a match on any canvas will do.
bool CameraControllesAssaults::onJoystick(glm::vec2 point) const {
    const engine::UiSystem* ui = engine::UiSystem::find(world());
    if (ui == nullptr) return false;
    const engine::Canvas* controls = _Raycaster.get();
    for (engine::Graphic* g : ui->raycastAll(point)) {
        const engine::GameObject& o = g->gameObject();
        if (controls != nullptr) {
            const auto* rt = o.getComponent<engine::RectTransform>();
            if (rt == nullptr || rt->canvas() != controls) continue;
        }
        if (o.name().find("Joystick") != std::string::npos) return true;
    }
    return false;
}

void CameraControllesAssaults::onUpdate() {
    const engine::Time& time = world().time();
    // Leaving here also skips the sway and the smoothing, so the view holds its last pose while
    // paused.
    if (time.timeScale == 0.0f || Ignorenow || !inPlay()) return;

    if (const engine::Input* input = engine::Input::find(world())) {
        const auto& touches = input->touches();
        const float k = _targetFieldOfView / kPixelsPerDegree;
        // Counts every touch, the joystick finger too. At a field of view of 60, a lone finger
        // dragging 40 pixels at sensitivity 1 turns 40 * 0.15 * 0.5 = 3 degrees; with a second
        // finger down the same drag turns 6.
        const float fingers = static_cast<float>(touches.size()) * 0.5f;
        // The player's sensitivity scales the drag (not the clamps); inverted aim turns the
        // pitch the other way.
        const float sensitivity = touches.empty() ? 1.0f : settings::aimSensitivity();
        const float pitchSign = !touches.empty() && settings::invertAim() ? -1.0f : 1.0f;
        for (const engine::Touch& touch : touches) {
            const bool down = touch.phase == engine::TouchPhase::Began ||
                              touch.phase == engine::TouchPhase::Moved ||
                              touch.phase == engine::TouchPhase::Stationary;
            // Tested before the drag is applied, so a finger on the joystick does not turn the
            // view even in its first frame. It stays ignored after sliding off the stick, until it
            // lifts or another finger takes the slot.
            if (down && onJoystick(touch.position)) Ignorevalue = touch.fingerId;
            if (touch.fingerId != Ignorevalue) {
                rotationX += touch.deltaPosition.x * k * fingers * sensitivity;
                // Touches come y-down; the pitch grows as the finger moves up the screen.
                rotationY -= touch.deltaPosition.y * k * fingers * sensitivity * pitchSign;
            } else if (!down) {
                Ignorevalue = -1;
            }
            // Both limits shift up by k: with -60 and 60 at k = 0.15 the range is -59.85 to 60.15.
            rotationX = clampTo(rotationX, _minXAngle + k, _maxXAngle + k);
            rotationY = clampTo(rotationY, _minYAngle + k, _maxYAngle + k);
        }
    }

    const auto t = static_cast<float>(time.time);
    // A slow idle sway of at most 0.01 degrees on each axis, repeating about every 6.28 s of game
    // time.
    extraXVal = std::sin(t) / 100.0f;
    extraYVal = std::cos(t) / 100.0f;

    // The share of the remaining gap closed this frame. At 60 frames a second it is about 0.033,
    // so a 30 degree gap shrinks by 1 degree; the cap at 1 keeps a frame longer than 0.5 s from
    // overshooting.
    const float f = std::min(2.0f * time.deltaTime, 1.0f);
    FinalRotWithLerp.x += (rotationX - FinalRotWithLerp.x) * f;
    FinalRotWithLerp.y += (rotationY - FinalRotWithLerp.y) * f;
    FinalRotWithLerp.z = 0.0f;
    // The axes cross over here: rotationX is the yaw and goes in the second angle, while rotationY
    // is the pitch and goes negated in the first.
    transform().setLocalEulerAngles(
        {extraXVal - FinalRotWithLerp.y, FinalRotWithLerp.x + extraYVal, 0.0f});
}

void CameraControllesAssaults::ZoomCamera() {
    zoomMode = !zoomMode;
    _targetFieldOfView = zoomMode ? kZoomFieldOfView : kNormalFieldOfView;
    if (engine::Image* button = Btn_Zoom.get()) button->sprite = zoomMode ? Tex_Zoom2 : Tex_Zoom1;
}

void CameraControllesAssaults::ButtonEventDown(glm::vec2 Pos) {
    const engine::Image* button = Btn_Zoom.get();
    if (button == nullptr) return;
    const auto* rt = button->gameObject().getComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    const engine::Input* input = engine::Input::find(world());
    // Without an Input the hit test assumes a 1920 by 1080 screen.
    const glm::vec2 screen = input ? input->screenSize() : glm::vec2(1920.0f, 1080.0f);
    // ZoomCamera switches the picture too, so it is not switched here as well.
    if (rt->screenRect(screen).contains(Pos)) ZoomCamera();
}

void CameraControllesAssaults::SetFieldOfView() {
    engine::Camera* camera = _targetCamera.get();
    if (camera == nullptr || camera->fieldOfView == _targetFieldOfView) return;
    const float step = world().time().deltaTime * speed;
    if (camera->fieldOfView > _targetFieldOfView + 1.0f) {
        camera->fieldOfView -= step;
    } else if (camera->fieldOfView < _targetFieldOfView - 1.0f) {
        camera->fieldOfView += step;
    } else {
        // Within 1 degree of the target the value is set exactly, so the equality test above can
        // end the work: 30.6 with a target of 30 becomes 30.
        camera->fieldOfView = _targetFieldOfView;
    }
}

void CameraControllesAssaults::ExtraZoom() {}

}  // namespace game
