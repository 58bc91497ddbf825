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
//   5. cap:     with a frame cap (engine/core/DisplaySettings.h), the loop waits out the rest of
//               the frame's share of a second
//
// While a cover shows (an advert: engine/core/Cover.h), the world is suspended, as a phone
// suspends an app behind an advert: it is not stepped (game time, timed calls, routines and
// tweens hold), the player's pointer and keys go to the cover instead of the input service, the
// cover moves on by the real frame time, and the covered callback says so (the game's sounds
// hold). The draw function still runs, so it can draw the frozen frame with the cover over it.
// The frame after the cover goes steps the world by that frame's own time: the time it was up
// never arrives as one long frame.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/SdlInput.h"

namespace engine {

class Cover;
class World;
class Window;

class FrameLoop {
public:
    using DrawFn = std::function<void(glm::ivec2 drawableSize)>;
    using CaptureFn = std::function<void()>;
    // Looked up every frame, so the loop never holds on to it: null when nothing covers.
    using CoverFn = std::function<Cover*()>;
    using CoveredFn = std::function<void(bool covered)>;

    // `draw` null clears the screen instead.
    FrameLoop(World& world, Window& window, DrawFn draw);

    // Runs one frame. False once the player closed the window or the game asked to quit (the
    // frame is then not run).
    bool frame();
    // Every later frame advances by exactly `seconds` instead of the real time, so a capture
    // of frame N shows the same thing on every machine. 0 returns to real time.
    void setFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    // Called after rendering and before presenting, while the back buffer holds the frame.
    void setBeforePresent(CaptureFn fn) { beforePresent_ = std::move(fn); }
    // Where the loop finds what may cover the game, and whom it tells when that starts and ends.
    void setCover(CoverFn find, CoveredFn covered = {}) {
        findCover_ = std::move(find);
        onCovered_ = std::move(covered);
    }

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    SdlInput& translator() { return translator_; }

private:
    void pumpEvents(Cover* covering);
    // Hands the cover the player's input; false for events that are not the player's.
    bool toCover(const SDL_Event& event, Cover& cover);
    void setCovered(bool covered);
    float frameTime();
    // Waits out the rest of the frame when the player capped the frame rate (DisplaySettings).
    void holdFrameCap();

    World& world_;
    Window& window_;
    DrawFn draw_;
    CaptureFn beforePresent_;
    CoverFn findCover_;
    CoveredFn onCovered_;
    SdlInput translator_;
    float fixedFrameTime_ = 0.0f;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t capStart_ = 0;  // when the frame the cap measures began, in counter ticks
    bool quit_ = false;
    bool covered_ = false;  // a cover was up at the start of this frame
};

}  // namespace engine
