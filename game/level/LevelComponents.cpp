/*
 * Ties four level component types to string names in the engine's shared component registry, so
 * that each can be found there by its name.
 */
#include "game/level/LevelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/DoctorScript.h"
#include "game/level/GameManager.h"
#include "game/level/Prelf.h"
#include "game/level/TimerScript.h"

namespace game {

void registerLevelComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<DoctorScript>("DoctorScript");
    r.add<GameManager>("GameManager");
    r.add<Prelf>("Prelf");
    r.add<TimerScript>("TimerScript");
}

}  // namespace game
