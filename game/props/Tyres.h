#pragma once
// Wheels of the rolling props, turned a fixed amount every frame (not scaled by frame time, so
// they keep turning through a pause).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// Turns each tyre about its own axes by `eulerDegrees`; missing tyres are skipped.
void spinTyres(const std::vector<engine::Handle<engine::GameObject>>& tyres,
               const glm::vec3& eulerDegrees);

}  // namespace game
