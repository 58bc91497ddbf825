#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/TweenHandler.h"

namespace game {

void registerGameComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<TweenHandler>("TweenHandler");
}

}  // namespace game
