#pragma once
// The interface as a draw list: every visible image and label of the world's canvases, in the
// order touches meet them (see DrawOrder.h), at their places on a screen of a given size. The
// renderer draws the list; tests read it to check a layout without a window.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Overlay.h"

namespace engine {

class Canvas;
class World;

class UiOverlay {
public:
    // The list for a screen of `screenSize` pixels, rebuilt on each call; empty for an empty
    // screen. Allocates only when the interface grew.
    const Overlay& build(const World& world, glm::ivec2 screenSize);
    const Overlay& items() const { return items_; }

private:
    Overlay items_;
    std::vector<Canvas*> canvases_;  // kept for its capacity
};

}  // namespace engine
