#pragma once

namespace game {

// Registers the components of the menu, level selection, gun shop, level complete and level
// fail screens under the names scene files use.
void registerScreenComponents();

}  // namespace game
