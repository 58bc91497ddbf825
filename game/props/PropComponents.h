#pragma once

namespace game {

// Registers the motion behaviours of the level props (movers, throwers, spinners, flies,
// lights, self-destruct).
void registerPropComponents();

}  // namespace game
