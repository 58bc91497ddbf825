/*
 * Gives the engine's component registry the component types of the menu, level selection, gun
 * shop, level complete, level fail and alternate menu screens, each under a text name. It holds no
 * state of its own: a single function adds everything to the one registry it fetches.
 */
#include "game/screens/ScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/EffectStars.h"
#include "game/screens/GunSelectionManger.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelComplete_Tween.h"
#include "game/screens/LevelFailManager.h"
#include "game/screens/LevelFail_Tween.h"
#include "game/screens/LevelSelectionController.h"
#include "game/screens/LevelSelectionManager.h"
#include "game/screens/MenuHandler.h"
#include "game/screens/MenuManager.h"
#include "game/screens/NewBestBadge.h"
#include "game/screens/PageAnimHandler.h"
#include "game/screens/RecordPages.h"
#include "game/screens/SettingsPage.h"
#include "game/screens/StarsManageLS.h"
#include "game/screens/UpgradeGun.h"
#include "game/screens/UpgradeManager.h"

namespace game {

// Each string repeats its type's spelling exactly, including the one in GunSelectionManger. The
// string is separate from the type, so renaming a class does not change the name it is registered
// under.
void registerScreenComponents() {
    // Kept as a reference so the additions go into the engine's registry; a copy would be lost
    // when the function returns.
    engine::ComponentRegistry& r = engine::componentRegistry();
    // Main menu.
    r.add<MenuManager>("MenuManager");
    r.add<AchievementsPage>("AchievementsPage");
    r.add<LeaderboardPage>("LeaderboardPage");
    // The player's settings, from the menu and the pause page.
    r.add<SettingsPage>("SettingsPage");
    // Level selection.
    r.add<LevelSelectionController>("LevelSelectionController");
    r.add<StarsManageLS>("StarsManageLS");
    // Gun shop.
    r.add<UpgradeManager>("UpgradeManager");
    r.add<UpgradeGun>("UpgradeGun");
    // Level complete.
    r.add<LevelCompleteManager>("LevelCompleteManager");
    r.add<LevelComplete_Tween>("LevelComplete_Tween");
    r.add<NewBestBadge>("NewBestBadge");
    r.add<EffectStars>("EffectStars");
    // Level fail.
    r.add<LevelFailManager>("LevelFailManager");
    r.add<LevelFail_Tween>("LevelFail_Tween");
    // The alternate menu, its gun page and its level list.
    r.add<MenuHandler>("MenuHandler");
    r.add<PageAnimHandler>("PageAnimHandler");
    r.add<GunSelectionManger>("GunSelectionManger");
    r.add<LevelSelectionManager>("LevelSelectionManager");
}

}  // namespace game
