#include "engine/ui/DrawOrder.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/CanvasList.h"

namespace engine {

namespace {

std::size_t depthOf(const GameObject* o) {
    std::size_t depth = 0;
    for (; o->parent() != nullptr; o = o->parent())
        ++depth;
    return depth;
}

std::size_t indexAmongSiblings(const World& world, const GameObject& o) {
    if (const GameObject* p = o.parent()) {
        for (std::size_t i = 0; i < p->childCount(); ++i) {
            if (&p->child(i) == &o) return i;
        }
    } else {
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            if (&world.root(i) == &o) return i;
        }
    }
    return 0;
}

// Whether a depth-first walk of the world meets `a` before `b`.
bool treeBefore(const World& world, const GameObject* a, const GameObject* b) {
    std::size_t da = depthOf(a), db = depthOf(b);
    const bool bDeeper = db > da;
    for (; da > db; --da)
        a = a->parent();
    for (; db > da; --db)
        b = b->parent();
    if (a == b) return bDeeper;  // one lies inside the other: the outer one comes first
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return indexAmongSiblings(world, *a) < indexAmongSiblings(world, *b);
}

}  // namespace

void collectCanvasesInDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    const CanvasList* list = world.services().find<CanvasList>();
    if (list == nullptr) return;
    for (Canvas* c : list->canvases) {
        const GameObject* parent = c->gameObject().parent();
        if (parent == nullptr || parent->getComponentInParent<Canvas>() == nullptr)
            out.push_back(c);
    }
    // By sortOrder, equal ones in tree order. An insertion sort: in place (std::sort's
    // neighbours may allocate), and there are few.
    auto before = [&world](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return treeBefore(world, &a->gameObject(), &b->gameObject());
    };
    for (std::size_t i = 1; i < out.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) {
            std::swap(out[j - 1], out[j]);
        }
    }
}

GameObject& canvasObject(Canvas& canvas) {
    return canvas.gameObject();
}

}  // namespace engine
