#pragma once
// The live cameras, lights and mesh renderers of a world, kept by the components themselves as
// they are enabled and disabled, so the renderer reads three lists instead of walking the tree
// and asking every component what it is. One per world, as a service made on first use.

#include <cstdint>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

class RenderLists {
public:
    static RenderLists& of(World& world) {
        if (auto* lists = world.services().find<RenderLists>()) return *lists;
        return world.services().provide(std::make_unique<RenderLists>());
    }

    // Each entry's slot is kept in the component, so leaving the list does not search it.
    template <class T>
    static void add(std::vector<T*>& list, T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void remove(std::vector<T*>& list, int& slot) {
        if (slot < 0) return;
        T* last = list.back();
        list[static_cast<std::size_t>(slot)] = last;
        last->renderSlot_ = slot;
        list.pop_back();
        slot = -1;
    }

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
};

}  // namespace engine
