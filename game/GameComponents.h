#pragma once

namespace game {

// Adds every game component class to the engine's registry under the name scene files use.
void registerGameComponents();

}  // namespace game
