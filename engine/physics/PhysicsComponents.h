#pragma once

namespace engine {

// Registers the physics component classes under the names scene files use.
void registerPhysicsComponents();

}  // namespace engine
