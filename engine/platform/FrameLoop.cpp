#include "engine/platform/FrameLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Cover.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine {

FrameLoop::FrameLoop(World& world, Window& window, DrawFn draw)
    : world_(world),
      window_(window),
      draw_(std::move(draw)),
      translator_(Input::find(world) ? Input::of(world) : Input::install(world)) {
    translator_.setSizes(window_.size(), window_.drawableSize());
}

void FrameLoop::pumpEvents(Cover* covering) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Asked per event: once a press closes the cover, the rest belongs to the game again.
        if (covering != nullptr && covering->isShowing() && toCover(event, *covering)) continue;
        const WindowRequest r = translator_.handle(event);
        if (r.quit) quit_ = true;
        if (r.focusLost) world_.setFocus(false);
        if (r.focusGained) world_.setFocus(true);
        if (r.resized) translator_.setSizes(window_.size(), window_.drawableSize());
    }
}

bool FrameLoop::toCover(const SDL_Event& event, Cover& cover) {
    const glm::ivec2 drawable = window_.drawableSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(glm::max(window_.size(), 1));
            cover.pressShown(glm::vec2(event.button.x, event.button.y) * scale, drawable);
            return true;
        }
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                cover.pressShown(glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(drawable),
                                 drawable);
            }
            return true;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                cover.backShown();
            return true;
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return true;
        default:
            return false;
    }
}

void FrameLoop::setCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    // Whatever the player held when the cover came up is let go, as on a focus loss: its
    // release goes to the cover, and the game must not wait for it for ever.
    if (covered) translator_.reset();
    if (onCovered_) onCovered_(covered);
}

float FrameLoop::frameTime() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no previous one; it counts as a nominal 60 Hz frame.
    const float real = lastCounter_ == 0
                           ? 1.0f / 60.0f
                           : static_cast<float>(static_cast<double>(now - lastCounter_) /
                                                static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    return fixedFrameTime_ > 0.0f ? fixedFrameTime_ : real;
}

bool FrameLoop::frame() {
    Cover* cover = findCover_ ? findCover_() : nullptr;
    setCovered(cover != nullptr && cover->isShowing());
    pumpEvents(covered_ ? cover : nullptr);
    // The game quitting takes the same way out as the player closing the window.
    if (quit_ || world_.quitRequested()) return false;
    // Measured every frame, covered or not, so the first frame after a cover is a short one.
    const float dt = frameTime();
    if (covered_) {
        cover->advanceShown(dt);
    } else {
        world_.step(dt);
    }

    const glm::ivec2 drawable = window_.drawableSize();
    glViewport(0, 0, drawable.x, drawable.y);
    if (draw_) {
        draw_(drawable);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    world_.render();

    if (beforePresent_) beforePresent_();
    window_.present();
    holdFrameCap();
    return true;
}

void FrameLoop::holdFrameCap() {
    const auto* display = world_.services().find<DisplaySettings>();
    const int cap = display ? display->frameCap : 0;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // A fixed clock (a capture) runs as fast as it can; so does a run without a cap.
    if (cap > 0 && fixedFrameTime_ <= 0.0f && capStart_ != 0) {
        const std::uint64_t period = frequency / static_cast<std::uint64_t>(cap);
        const std::uint64_t due = capStart_ + period;
        if (now < due) {
            const std::uint64_t ms = (due - now) * 1000u / frequency;
            if (ms > 0) SDL_Delay(static_cast<std::uint32_t>(ms));
            // The last part of a millisecond is waited out, not slept, so 60 stays 60.
            while (SDL_GetPerformanceCounter() < due) {
            }
            capStart_ = due;
            return;
        }
    }
    capStart_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
