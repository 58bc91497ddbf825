#pragma once
// What a player on a weak machine may trade for speed: the 3D view drawn at a fraction of the
// window's pixels (the interface stays sharp), and a cap on frames per second. A service the game
// sets when the player chooses and the renderer and the frame loop read every frame, so a change
// shows on the next one.

namespace engine {

struct DisplaySettings {
    float renderScale = 1.0f;  // of the window's pixels on each axis, 0.25 to 1
    int frameCap = 0;          // frames per second the loop waits for at most; 0 for none
};

}  // namespace engine
