#pragma once
// The game's scenes by name, each written once: every load and hand-off in code names its scene
// from here, and a test holds this table (and every scene an authored file names) against the
// build list, assets/build.json, so a misspelt scene cannot reach a player.

#include <array>
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kMenu = "MenuScene_New";
inline constexpr std::string_view kLevelSelection = "LevelSelection_New";
inline constexpr std::string_view kGunShop = "GunSelection_New";
inline constexpr std::string_view kLoading = "Loading_New";  // into and out of levels
inline constexpr std::string_view kLevel = "GamePlay";
inline constexpr std::string_view kLevelComplete = "LevelComplete_New";
inline constexpr std::string_view kLevelFail = "LevelFail_New";
inline constexpr std::string_view kLoadingPage = "LoadingScene";  // the alternate flow's
inline constexpr std::string_view kAltLevel = "GameScene";        // the alternate flow's level
inline constexpr std::string_view kAltMenu = "AlternateMenu";     // the alternate flow's menu

inline constexpr std::array kAll{kSplash,      kMenu,     kLevelSelection, kGunShop,
                                 kLoading,     kLevel,    kLevelComplete,  kLevelFail,
                                 kLoadingPage, kAltLevel, kAltMenu};

}  // namespace game::scenes
