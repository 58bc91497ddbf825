/*
 * Gathers the active outermost canvases by walking the world's trees from each root, parents
 * before children, then sorts them by sortOrder. The order of the walk decides between equal
 * canvases, so the sort has to keep it.
 */
#include "engine/ui/DrawOrder.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

void collect(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* c = object.getComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) {
        // The search starts at the parent because it also looks at the object it is called on, and
        // would find this canvas itself.
        if (object.parent() == nullptr ||
            object.parent()->getComponentInParent<Canvas>() == nullptr) {
            out.push_back(c);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        collect(object.child(i), out);
}

}  // namespace

void collectCanvasesInDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        collect(world.root(i), out);
    // An insertion sort: stable, in place (std::stable_sort may allocate), and there are few.
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Strictly greater, so equal canvases never pass each other: orders 5, 0, 5 become 0, 5, 5
        // with the first 5 still ahead.
        for (std::size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j) {
            std::swap(out[j - 1], out[j]);
        }
    }
}

GameObject& canvasObject(Canvas& canvas) {
    return canvas.gameObject();
}

}  // namespace engine
