#pragma once
// The throw both bottle throwers make: one bottle per call, in array order, only while the
// level is in play.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

struct BottleThrow {
    std::vector<engine::Handle<engine::GameObject>>& bottles;
    engine::Handle<engine::GameObject>& currentBottle;
    int& currValue;
    // Each force (newtons, for one physics step) is applied in the bottle's own axes, as
    // authored.
    glm::vec3 lift;
    glm::vec3 side;
};

// One due throw of `thrower`. Skipped (nothing changes) unless the level is in play; after the
// last bottle, or with none, the thrower's repeated "JumpOver" calls are cancelled.
void throwNextBottle(engine::Component& thrower, BottleThrow t);

}  // namespace game
