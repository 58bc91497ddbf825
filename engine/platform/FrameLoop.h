#pragma once
// One frame of a windowed run, always in this order:
//   1. input:   SDL's queued events go to the input service (and focus, resize and quit to the
//               world and the loop); the input service applies them at the start of the step
//   2. step:    World::step with the real time since the last frame (the world clamps a long
//               frame): fixed physics steps, per-frame callbacks, timed calls and routines,
//               tweens, late per-frame callbacks, end-of-frame destroys and scene loads
//   3. render:  the draw function (cameras, then UI) into the window's drawable, then
//               World::render() for the render hooks
//   4. present: the back buffer is swapped onto the screen (an optional capture reads it first)
//
// While an advert covers the game (Ads::isShowing), the world is suspended, as a phone suspends
// an app behind an advert: it is not stepped (game time, timed calls, routines and tweens hold),
// the player's pointer and keys go to the advert instead of the input service, the advert moves
// on by the real frame time, and its sounds hold. The draw function still runs, so it can draw
// the frozen frame with the advert over it. The frame after the advert closes steps the world
// by that frame's own time: the time the advert was up never arrives as one long frame.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/SdlInput.h"

namespace engine {

class Ads;
class World;
class Window;

class FrameLoop {
public:
    using DrawFn = std::function<void(glm::ivec2 drawableSize)>;
    using CaptureFn = std::function<void()>;

    // `draw` null clears the screen instead.
    FrameLoop(World& world, Window& window, DrawFn draw);

    // Runs one frame. False once the player closed the window (the frame is then not run).
    bool frame();
    // Every later frame advances by exactly `seconds` instead of the real time, so a capture
    // of frame N shows the same thing on every machine. 0 returns to real time.
    void setFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    // Called after rendering and before presenting, while the back buffer holds the frame.
    void setBeforePresent(CaptureFn fn) { beforePresent_ = std::move(fn); }

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    SdlInput& translator() { return translator_; }

private:
    void pumpEvents(Ads* covering);
    // Hands the advert the player's input; false for events that are not the player's.
    bool toAdvert(const SDL_Event& event, Ads& ads);
    void setCovered(bool covered);
    float frameTime();

    World& world_;
    Window& window_;
    DrawFn draw_;
    CaptureFn beforePresent_;
    SdlInput translator_;
    float fixedFrameTime_ = 0.0f;
    std::uint64_t lastCounter_ = 0;
    bool quit_ = false;
    bool covered_ = false;  // an advert was up at the start of this frame
};

}  // namespace engine
