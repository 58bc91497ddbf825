/*
 * Switches the promotion icons and the level-end advert on and off. Showing needs a live
 * configuration object that reports a connection and `showLcAd` at 1, while the two Disable
 * methods check neither, so what was shown can still be hidden after the connection drops.
 * `randNum` carries the chosen icon from the enabling call to the disabling one.
 */
#include "game/remote/ORVENMoreGames.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/remote/ORVENConfigs.h"

namespace game {

void ORVENMoreGames::describe(engine::TypeBuilder<ORVENMoreGames>& t) {
    t.field("playStoreMGLink", &ORVENMoreGames::playStoreMGLink);
    t.field("lcAdObj", &ORVENMoreGames::lcAdObj);
    t.field("moreGamesIcon", &ORVENMoreGames::moreGamesIcon);
    t.field("showLcAd", &ORVENMoreGames::showLcAd);
    t.method("EnableRandomMGIcon", &ORVENMoreGames::EnableRandomMGIcon);
    t.method("ShowLCAd", &ORVENMoreGames::ShowLCAd);
    t.method("DisableRandomMGIcon", &ORVENMoreGames::DisableRandomMGIcon);
    t.method("DisableLCAd", &ORVENMoreGames::DisableLCAd);
}

void ORVENMoreGames::onCreate() {
    instance = handle<ORVENMoreGames>();
}

namespace {

bool online() {
    const ORVENConfigs* configs = ORVENConfigs::instance.get();
    return configs != nullptr && configs->isWifi_OR_Data_Availble();
}

}  // namespace

void ORVENMoreGames::EnableRandomMGIcon() {
    if (!online()) return;
    // Runs before the switch is read, so with `showLcAd` 0 an icon left on earlier still goes off.
    for (const engine::Handle<engine::GameObject>& icon : moreGamesIcon)
        engine::setActive(icon, false);
    if (showLcAd != 1 || moreGamesIcon.empty()) return;
    // The draw becomes an index unchecked, so the upper bound must be exclusive: three icons give
    // 0 to 2.
    randNum = world().random().range(0, static_cast<int>(moreGamesIcon.size()));
    engine::setActive(moreGamesIcon[static_cast<std::size_t>(randNum)], true);
}

void ORVENMoreGames::ShowLCAd() {
    if (online() && showLcAd == 1) engine::setActive(lcAdObj, true);
}

// Before any draw `randNum` is 0, which hides the first icon.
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
