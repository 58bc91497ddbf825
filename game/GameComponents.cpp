/*
 * Ties the text names used in scene data to C++ classes. Components listed here go into the
 * engine's shared registry one by one, while the screen, level, prop, weapon, aim and UI groups
 * are added by a function of their own. A new component needs a line here or in its group's
 * function before scene data can name it.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/LevelComponents.h"
#include "game/props/PropComponents.h"
#include "game/remote/ExitPage.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/remote/OrvenNotifications.h"
#include "game/remote/RatePopup.h"
#include "game/remote/SharePopup.h"
#include "game/remote/UpdateGamePopup.h"
#include "game/remote/UserAgreement.h"
#include "game/rewards/AdsController.h"
#include "game/rewards/DailyBonusController.h"
#include "game/rewards/RewardPopup.h"
#include "game/rewards/RewardedAds.h"
#include "game/rewards/WatchVideoToUnlock.h"
#include "game/rewards/WelcomeBonus.h"
#include "game/screens/ScreenComponents.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/Loading.h"
#include "game/state/LoadingPage.h"
#include "game/state/PersistAcrossScenes.h"
#include "game/state/RS_SetPrefsHash.h"
#include "game/state/SceneButton.h"
#include "game/state/ScreenMusic.h"
#include "game/state/SoundBtn.h"
#include "game/state/SoundManager.h"
#include "game/state/SplashIntroScene.h"
#include "game/ui/CrosshairTint.h"
#include "game/ui/HandedLayout.h"
#include "game/ui/TweenHandler.h"
#include "game/ui/UiComponents.h"
#include "game/weapon/WeaponComponents.h"

namespace game {

// Has to run before loading a scene or prefab that names one of these classes.
void registerGameComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    // The string is a separate literal, not derived from the class: renaming the class leaves
    // existing files valid, while editing the string cuts them off from it.
    r.add<AdsController>("AdsController");
    r.add<CashUpdateManager>("CashUpdateManager");
    r.add<DailyBonusController>("DailyBonusController");
    r.add<Loading>("Loading");
    r.add<LoadingPage>("LoadingPage");
    r.add<ORVENConfigs>("ORVENConfigs");
    r.add<ORVENMoreGames>("ORVENMoreGames");
    r.add<OrvenNotifications>("OrvenNotifications");
    r.add<PersistAcrossScenes>("PersistAcrossScenes");
    r.add<RS_SetPrefsHash>("RS_SetPrefsHash");
    r.add<RewardedAds>("RewardedAds");
    r.add<SceneButton>("SceneButton");
    r.add<ScreenMusic>("ScreenMusic");
    r.add<SoundBtn>("SoundBtn");
    r.add<SoundManager>("SoundManager");
    r.add<SplashIntroScene>("SplashIntroScene");
    r.add<WatchVideoToUnlock>("WatchVideoToUnlock");
    r.add<TweenHandler>("TweenHandler");
    r.add<UserAgreement>("UserAgreement");
    r.add<WelcomeBonus>("WelcomeBonus");
    r.add<RewardPopup>("RewardPopup");
    r.add<RatePopup>("RatePopup");
    r.add<SharePopup>("SharePopup");
    r.add<UpdateGamePopup>("UpdateGamePopup");
    r.add<ExitPage>("ExitPage");
    r.add<CrosshairTint>("CrosshairTint");
    r.add<HandedLayout>("HandedLayout");
    // These groups keep their own class lists, so a class missing above may be registered by one
    // of them.
    registerScreenComponents();
    registerLevelComponents();
    registerPropComponents();
    registerWeaponComponents();
    registerAimComponents();
    registerUiComponents();
}

}  // namespace game
