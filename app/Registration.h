#pragma once

namespace app {

// Registers every component class the engine and the game offer to scene files. Safe to call
// more than once.
void registerAllComponents();

}  // namespace app
