/*
 * Reads records::lastWinSetNewBest once, at start, so the win has to be recorded before this
 * screen starts.
 */
#include "game/screens/NewBestBadge.h"

#include "engine/core/GameObject.h"
#include "game/rewards/Records.h"

namespace game {

void NewBestBadge::describe(engine::TypeBuilder<NewBestBadge>& t) {
    t.field("newBestText", &NewBestBadge::newBestText);
}

void NewBestBadge::onStart() {
    engine::setActive(newBestText, records::lastWinSetNewBest);
}

}  // namespace game
