#include "engine/platform/FramePump.h"

#include <utility>

namespace engine {

bool pumpFrames(std::function<bool()> frame, std::function<void()> finished) {
    // Held here as the page's pump holds them, so what they own goes when the frames end.
    const std::function<bool()> step = std::move(frame);
    const std::function<void()> done = std::move(finished);
    while (step()) {
    }
    if (done) done();
    return true;
}

}  // namespace engine
