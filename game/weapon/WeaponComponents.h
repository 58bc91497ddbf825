#pragma once

namespace game {

// Registers the gun, the ray cast and its targets.
void registerWeaponComponents();
// Registers the aim camera and the vertical look.
void registerAimComponents();

}  // namespace game
