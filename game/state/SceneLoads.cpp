/*
 * Finds the world's scene manager for each request and forwards the name to it. Both kinds of load
 * share one lookup, so a missing manager is logged in one place and ends in the same false or null
 * as a refusal.
 */
#include "game/state/SceneLoads.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace game::scenes {

namespace {

engine::SceneManager* manager(engine::World& world, std::string_view name) {
    auto* scenes = world.services().find<engine::SceneManager>();
    if (scenes == nullptr) {
        engine::log::warn("scene load:: no scene manager for \"" + std::string(name) + "\"");
    }
    return scenes;
}

}  // namespace

bool load(engine::World& world, std::string_view name) {
    engine::SceneManager* scenes = manager(world, name);
    return scenes != nullptr && scenes->load(name);
}

std::shared_ptr<engine::SceneLoadOperation> loadAsync(engine::World& world, std::string_view name) {
    engine::SceneManager* scenes = manager(world, name);
    return scenes != nullptr ? scenes->loadAsync(name) : nullptr;
}

}  // namespace game::scenes
