#include "game/remote/ORVENMoreGames.h"

#include <cstddef>

#include "engine/core/GameObject.h"

namespace game {

void ORVENMoreGames::describe(engine::TypeBuilder<ORVENMoreGames>& t) {
    t.field("playStoreMGLink", &ORVENMoreGames::playStoreMGLink);
    t.field("lcAdObj", &ORVENMoreGames::lcAdObj);
    t.field("moreGamesIcon", &ORVENMoreGames::moreGamesIcon);
    t.method("DisableRandomMGIcon", &ORVENMoreGames::DisableRandomMGIcon);
    t.method("DisableLCAd", &ORVENMoreGames::DisableLCAd);
}

void ORVENMoreGames::onCreate() {
    instance = handle<ORVENMoreGames>();
}

void ORVENMoreGames::DisableRandomMGIcon() {
    if (randNum < 0 || static_cast<std::size_t>(randNum) >= moreGamesIcon.size()) return;
    if (engine::GameObject* icon = moreGamesIcon[static_cast<std::size_t>(randNum)].get()) {
        icon->setActive(false);
    }
}

void ORVENMoreGames::DisableLCAd() {
    if (engine::GameObject* ad = lcAdObj.get()) ad->setActive(false);
}

}  // namespace game
