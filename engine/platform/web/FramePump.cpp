#include "engine/platform/FramePump.h"

#include <emscripten/emscripten.h>

#include <cassert>
#include <memory>
#include <utility>

namespace engine {

namespace {

struct Pump {
    std::function<bool()> frame;
    std::function<void()> finished;
};

// One pump at a time: the browser has one frame callback per page.
std::unique_ptr<Pump> gPump;

extern "C" void pumpOneFrame(void*) {
    if (gPump->frame()) return;
    emscripten_cancel_main_loop();
    // Moved out first: `finished` may free what the frame function held, and a later run may
    // start a pump of its own from it.
    const std::unique_ptr<Pump> done = std::move(gPump);
    if (done->finished) done->finished();
}

}  // namespace

bool pumpFrames(std::function<bool()> frame, std::function<void()> finished) {
    assert(!gPump && "a second frame pump while one runs");
    gPump = std::make_unique<Pump>(Pump{std::move(frame), std::move(finished)});
    // fps 0: on the browser's display refresh (requestAnimationFrame). No simulated infinite
    // loop: it leaves main by an exception, which with WebAssembly exceptions runs the caller's
    // destructors before the first frame.
    emscripten_set_main_loop_arg(pumpOneFrame, nullptr, 0, 0);
    return false;
}

}  // namespace engine
