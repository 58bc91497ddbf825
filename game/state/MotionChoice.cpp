/*
 * Combines a run-only switch with the stored preference. Either one is enough, so a false run
 * value does not cancel a stored 1, and a stored number other than 1 counts as off.
 */
#include "game/state/MotionChoice.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {

bool MotionChoice::reduced(engine::World& world) {
    return forRun_ || stored(world);
}

bool MotionChoice::stored(engine::World& world) {
    const engine::Prefs* prefs = world.services().find<engine::Prefs>();
    return prefs != nullptr && prefs->getInt(kPrefKey, 0) == 1;
}

void MotionChoice::store(engine::World& world, bool reduced) {
    if (engine::Prefs* prefs = world.services().find<engine::Prefs>())
        prefs->setInt(kPrefKey, reduced ? 1 : 0);
}

}  // namespace game
