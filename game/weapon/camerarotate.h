#pragma once
// Vertical look on the gun rig's recoil object: follows the "Mouse Y" axis within limits and
// takes the kick of every shot.
//
// On desktop the mouse is also finger 0, whose drag already pitches the aim camera; so while
// finger 0 is on the screen the axis is not read, and one drag never pitches the view twice.
// The cursor is left alone: Escape only flips `stop`.

#include "engine/core/Component.h"

namespace game {

class camerarotate : public engine::Component {
public:
    // Degrees per second of pitch per unit of the "Mouse Y" axis, before `smooth` and `speed`.
    float sensitivityY = 6.0f;
    // Pitch limits, degrees.
    float minimumY = -20.0f;
    float maximumY = 20.0f;
    float rotationY = 0.0f;  // current pitch, degrees
    // What `sensitivityY` takes while aiming and otherwise, same unit.
    float aimSens = 2.0f;
    float normalSens = 6.0f;
    // Factors on the pitch rate.
    float speed = 1.0f;
    float smooth = 0.5f;
    bool stop = false;

    static void describe(engine::TypeBuilder<camerarotate>& t);

    // The kick is clamped and shown every frame the pointer is off the UI, wherever the pointer
    // last was; only the mouse axis is kept out of the top and right sixth of the screen.
    void onUpdate() override;

    // Raises the pitch by `recoil` x frame time x 20 degrees; the next frame's clamp bounds it.
    void dorecoil(float recoil);
};

}  // namespace game
