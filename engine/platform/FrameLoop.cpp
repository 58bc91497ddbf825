#include "engine/platform/FrameLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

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

void FrameLoop::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const WindowRequest r = translator_.handle(event);
        if (r.quit) quit_ = true;
        if (r.focusLost) world_.setFocus(false);
        if (r.focusGained) world_.setFocus(true);
        if (r.resized) translator_.setSizes(window_.size(), window_.drawableSize());
    }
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
    pumpEvents();
    if (quit_) return false;
    world_.step(frameTime());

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
    return true;
}

}  // namespace engine
