#pragma once
// Who owns the frame loop. On the desktop the game loops in place; in a browser the page must
// get control back after every frame, so the frames are handed to the browser's own frame
// callback and the caller returns at once.

#include <functional>

namespace engine {

// Runs `frame` once per displayed frame until it returns false, then `finished` once.
// Returns true when that has already happened (the desktop: the caller may go on and read the
// run's results), false when the frames were only scheduled (the browser: the caller's stack
// is gone before the first frame, so everything the two functions use must be owned by them,
// typically through a shared_ptr they capture).
bool pumpFrames(std::function<bool()> frame, std::function<void()> finished);

}  // namespace engine
