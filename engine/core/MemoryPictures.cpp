/*
 * Stores picture bytes per world, as a service created on first request, and hands out generated
 * names to find them by.
 */
#include "engine/core/MemoryPictures.h"

#include <memory>

#include "engine/core/World.h"

namespace engine {

MemoryPictures& MemoryPictures::of(World& world) {
    if (auto* pictures = world.services().find<MemoryPictures>()) return *pictures;
    return world.services().provide(std::make_unique<MemoryPictures>());
}

// The first name is "memory:1", the next "memory:2"; the counter only rises.
std::string MemoryPictures::add(std::vector<unsigned char> bytes) {
    std::string name = std::string(kPrefix) + std::to_string(next_++);
    pictures_.insert_or_assign(name, std::move(bytes));
    return name;
}

// The pointer survives later adds, since unordered_map does not move its elements.
const std::vector<unsigned char>* MemoryPictures::find(std::string_view name) const {
    const auto it = pictures_.find(std::string(name));
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace engine
