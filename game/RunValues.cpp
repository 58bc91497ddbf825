/*
 * Assigns each static its starting value by hand, from a named constant of the owning class or as
 * a literal. Nothing ties these lines to the declarations, so a new run value or a changed initial
 * value must be matched here, or a second run starts differently.
 */
#include "game/RunValues.h"

#include <string>

#include "game/level/GameManager.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/Records.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelFailManager.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/MotionChoice.h"
#include "game/state/StaticVariables.h"
#include "game/weapon/CameraControllesAssaults.h"

namespace game {

void resetRunValues() {
    GameEnumsManager::currentLevelNumber = 1;
    GameEnumsManager::_SceneToLoad = std::string(GameEnumsManager::kNoSceneToLoad);
    StaticVariables::LoadScene = std::string(StaticVariables::kNoLoadScene);
    StaticVariables::my_levelSelected = 0;
    StaticVariables::my_gunSelected = 0;
    StaticVariables::From_Timer = false;
    StaticVariables::From_Death = false;
    StaticVariables::Is_ShowGuns = false;
    StaticVariables::Is_LoadedFromMenu = false;
    GameManager::Level_Present = 1;
    GameManager::Gun_Present = 0;
    GameManager::Bullets_Present = 0;
    GameManager::Bottles_Present = 0;
    GameManager::timeLeftAtEnd = 0.0f;
    GameManager::timeLimitAtEnd = 0;
    UpgradeManager::carIndex = 0;
    LevelCompleteManager::fromLevelComplete = false;
    LevelFailManager::lfCount = 0;
    records::lastWinSetNewBest = false;
    records::pendingBottles = 0;
    // The autoplay bot divides this by 400 to turn drag pixels into degrees, so 60 would give
    // 0.15; a value left from the last run would skew that scale.
    CameraControllesAssaults::_targetFieldOfView = CameraControllesAssaults::kNormalFieldOfView;
    CameraControllesAssaults::speed = CameraControllesAssaults::kStartSpeed;
    MotionChoice::setForRun(false);
    // The executable hands these over again for its run.
    ORVENConfigs::configServer.clear();
    // Call the reset before handing over the new run's settings, since it would empty them.
    ORVENConfigs::shippedServer.clear();
    ORVENConfigs::dataFolder.clear();
    ORVENConfigs::installedVersion.clear();
    ORVENConfigs::isMenuAdShown = false;
}

}  // namespace game
