#pragma once
// Registers the interface components of game/ui: the page classes and the small effects.

namespace game {

void registerUiComponents();

}  // namespace game
