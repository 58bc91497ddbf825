#pragma once
// The aim camera: a drag anywhere that is not a joystick control turns it, smoothly and within
// authored limits, with a slight sway. Its drag sensitivity follows its target field of view, so
// the zoomed view turns more slowly; the zoom button toggles between the two views.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
class Canvas;
class Image;
}  // namespace engine

namespace game {

class CameraControllesAssaults : public engine::Component {
public:
    static constexpr float kNormalFieldOfView = 60.0f;
    static constexpr float kZoomFieldOfView = 40.0f;
    static constexpr float kStartSpeed = 10.0f;

    // The one created last.
    static inline engine::Handle<CameraControllesAssaults> myScript;
    // Target field of view of the main camera, degrees; the gun eases the camera towards it.
    static inline float _targetFieldOfView = kNormalFieldOfView;
    // Field-of-view change of SetFieldOfView, degrees per second.
    static inline float speed = kStartSpeed;

    // Yaw (X) and pitch (Y) limits, degrees, each raised by the degrees a pixel is worth.
    float _minXAngle = -60.0f;
    float _maxXAngle = 60.0f;
    float _minYAngle = -30.0f;
    float _maxYAngle = 30.0f;
    engine::Handle<engine::Camera> _targetCamera;
    float rotationY = 0.0f;            // pitch in degrees, applied negated
    float rotationX = 0.0f;            // yaw in degrees
    glm::vec3 FinalRotWithLerp{0.0f};  // the smoothed yaw (x) and pitch (y), degrees
    // The idle sway, degrees.
    float extraXVal = 0.0f;
    float extraYVal = 0.0f;
    bool zoomMode = false;
    engine::Handle<engine::Image> Btn_Zoom;
    std::string Tex_Zoom1;  // shown in the normal view
    std::string Tex_Zoom2;  // shown while zoomed
    bool Ignorenow = false;
    // The controls canvas whose joystick objects hold a finger; empty looks at every canvas.
    engine::Handle<engine::Canvas> _Raycaster;  // NOLINT(bugprone-reserved-identifier)
    // The finger (its id, which stays with it while others lift) on a joystick control; -1 for
    // none.
    int Ignorevalue = -1;

    static void describe(engine::TypeBuilder<CameraControllesAssaults>& t);

    void onCreate() override;
    // Resets the shared target field of view and speed, which outlive a level.
    void onStart() override;
    void onUpdate() override;

    // Toggles between the normal and the zoomed view, and the zoom button's picture with it.
    void ZoomCamera();
    // A press at screen point `Pos` (pixels, origin top left): on the zoom button it toggles the
    // zoom.
    void ButtonEventDown(glm::vec2 Pos);
    // One step of this camera's field of view towards the target at `speed`. Nothing calls it
    // every frame: the gun eases the main camera instead.
    void SetFieldOfView();
    void ExtraZoom();

private:
    // True when a UI object under `point` of the controls canvas is a joystick control.
    bool onJoystick(glm::vec2 point) const;
};

}  // namespace game
