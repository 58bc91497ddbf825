#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void registerGameComponents() {
    [[maybe_unused]] engine::ComponentRegistry& r = engine::componentRegistry();
}

}  // namespace game
