/*
 * Marks its own object as persistent on creation, so the mark is there before later scenes load.
 */
#include "game/state/PersistAcrossScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void PersistAcrossScenes::describe(engine::TypeBuilder<PersistAcrossScenes>&) {}

void PersistAcrossScenes::onCreate() {
    world().markPersistent(gameObject());
}

}  // namespace game
