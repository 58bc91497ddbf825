#pragma once
// Scene loads for game code, through the world's scene manager. A world without one (a unit
// test of a single component) logs the request and loads nothing, as a refused name does.

#include <memory>
#include <string_view>

namespace engine {
class SceneLoadOperation;
class World;
}  // namespace engine

namespace game::scenes {

// Replaces the scene at the end of this frame. False when refused.
bool load(engine::World& world, std::string_view name);
// Starts a background load; null when refused.
std::shared_ptr<engine::SceneLoadOperation> loadAsync(engine::World& world, std::string_view name);

}  // namespace game::scenes
