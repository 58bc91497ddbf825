/*
 * Adds CameraControllesAssaults and camerarotate to the component registry, each under a string
 * equal to its class name.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "game/weapon/WeaponComponents.h"
#include "game/weapon/camerarotate.h"

namespace game {

void registerAimComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<CameraControllesAssaults>("CameraControllesAssaults");
    r.add<camerarotate>("camerarotate");
}

}  // namespace game
