/*
 * Only exposes the broken-copy template as a named field; it adds no behaviour.
 */
#include "game/weapon/VirusManager.h"

#include "engine/core/GameObject.h"

namespace game {

void VirusManager::describe(engine::TypeBuilder<VirusManager>& t) {
    t.field("breakableObj", &VirusManager::breakableObj);
}

}  // namespace game
