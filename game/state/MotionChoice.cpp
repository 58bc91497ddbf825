#include "game/state/MotionChoice.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {

bool MotionChoice::reduced(engine::World& world) {
    if (forRun_) return true;
    const engine::Prefs* prefs = world.services().find<engine::Prefs>();
    return prefs != nullptr && prefs->getInt(kPrefKey, 0) == 1;
}

}  // namespace game
