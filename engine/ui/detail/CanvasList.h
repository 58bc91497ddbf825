#pragma once
// The live canvases of a world, kept by the canvases themselves as they are enabled and
// disabled, so finding them does not walk the world. One per world, made on first use.

#include <memory>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/World.h"

namespace engine {

class Canvas;

class CanvasList {
public:
    static CanvasList& of(World& world) {
        if (auto* list = world.services().find<CanvasList>()) return *list;
        return world.services().provide(std::make_unique<CanvasList>());
    }

    std::vector<Canvas*> canvases;  // in no particular order
};

}  // namespace engine
