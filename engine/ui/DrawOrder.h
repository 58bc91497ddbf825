#pragma once
// The order UI elements are drawn in, which is also the order touches meet them (the last one
// lies on top): canvases by sortOrder (stable, so equal ones keep tree order), then each
// canvas's active subtree depth first. The renderer and the UI system both walk it, so what is
// drawn on top is what takes a touch.

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Canvas;
class World;

// The active root canvases of the world (a canvas inside another belongs to the outer one's
// walk), sorted by sortOrder, into `out`. Allocates only when `out` must grow.
void collectCanvasesInDrawOrder(const World& world, std::vector<Canvas*>& out);
GameObject& canvasObject(Canvas& canvas);

template <class Fn>
void walkActiveSubtree(GameObject& object, const Fn& fn) {
    if (!object.activeInHierarchy()) return;
    fn(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        walkActiveSubtree(object.child(i), fn);
}

// Calls `fn` for every UI element in draw order, bottom first; `scratch` holds the canvases.
template <class Fn>
void forEachInDrawOrder(const World& world, std::vector<Canvas*>& scratch, const Fn& fn) {
    collectCanvasesInDrawOrder(world, scratch);
    for (Canvas* c : scratch)
        walkActiveSubtree(canvasObject(*c), fn);
}

}  // namespace engine
