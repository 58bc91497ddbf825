/*
 * Puts the gun, its ray cast and attachments, the targets, the player's body and the ladder into
 * the engine's component registry. Each class goes in under a string equal to its own name, case
 * included. CameraControllesAssaults and camerarotate are not in this list although the gun uses
 * both; the aim camera and vertical look belong to registerAimComponents().
 */
#include "game/weapon/WeaponComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/weapon/GrenadeFuse.h"
#include "game/weapon/GrenadeThrower.h"
#include "game/weapon/Ladder.h"
#include "game/weapon/MeleeKnife.h"
#include "game/weapon/Shatter.h"
#include "game/weapon/VirusManager.h"
#include "game/weapon/explosionForce.h"
#include "game/weapon/genericShooter.h"
#include "game/weapon/playercontroller.h"
#include "game/weapon/playerrotate.h"
#include "game/weapon/raycastfire.h"
#include "game/weapon/weaponselector.h"

namespace game {

void registerWeaponComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<genericShooter>("genericShooter");
    r.add<weaponselector>("weaponselector");
    r.add<raycastfire>("raycastfire");
    r.add<VirusManager>("VirusManager");
    r.add<explosionForce>("explosionForce");
    r.add<GrenadeThrower>("GrenadeThrower");
    r.add<GrenadeFuse>("GrenadeFuse");
    r.add<MeleeKnife>("MeleeKnife");
    r.add<Shatter>("Shatter");
    r.add<playercontroller>("playercontroller");
    r.add<playerrotate>("playerrotate");
    r.add<Ladder>("Ladder");
}

}  // namespace game
