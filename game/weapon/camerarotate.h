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
    float sensitivityY = 6.0f;
    float minimumY = -20.0f;
    float maximumY = 20.0f;
    float rotationY = 0.0f;  // current pitch, degrees
    float aimSens = 2.0f;
    float normalSens = 6.0f;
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
