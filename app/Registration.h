#pragma once

namespace app {

// Registers every component class the engine and the game offer to scene files. Only the first
// call does anything, so every test and tool may call it.
void registerAllComponents();

}  // namespace app
