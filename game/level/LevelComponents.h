#pragma once

namespace game {

// Registers the level's components (controller, clocks, second chance, doctor card).
void registerLevelComponents();

}  // namespace game
