#pragma once
// The values screens hand to one another during a run live in statics (the level chosen, the
// gun on show, the loading screens' targets, the fail count...). A fresh start has them as their
// classes declare; this puts every one back, so a second run in the same process (a test, the
// bot's next game) starts as the first did. Live objects' own bookkeeping (the sound player's
// "created" flag) is left alone: it follows the objects.

namespace game {

void resetRunValues();

}  // namespace game
