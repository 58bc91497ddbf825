/*
 * Schedules DestroyObj by its registered name at start, so the strings in describe and onStart
 * have to match.
 */
#include "game/props/SelfDestroy.h"

#include "engine/core/World.h"

namespace game {

void SelfDestroy::describe(engine::TypeBuilder<SelfDestroy>& t) {
    t.field("time", &SelfDestroy::time);
    t.method("DestroyObj", &SelfDestroy::DestroyObj);
}

void SelfDestroy::onStart() {
    invoke("DestroyObj", time);
}

void SelfDestroy::DestroyObj() {
    world().destroy(gameObject());
}

}  // namespace game
