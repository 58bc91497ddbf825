#pragma once
// The alternate flow's preference keys and the values its screens hand to one another during a
// run. The keys are held here as text so every screen of that flow spells them the same way.

#include <string>
#include <string_view>

namespace game {

class StaticVariables {
public:
    StaticVariables() = delete;

    // Preference keys.
    static constexpr std::string_view prefs_Lvls = "Levels";
    static constexpr std::string_view TotalCoins = "TotalCoins";
    static constexpr std::string_view TotalUnlocked_Gun = "TotalUnlocked_Gun";
    // The star string's key is this ten-character text itself.
    static constexpr std::string_view LevelStarsNew = "0000000000";

    // What the screens that first need these keys write when they are absent.
    static constexpr int kDefaultLevels = 1;
    static constexpr std::string_view kDefaultUnlockedGuns = "1000000000";
    static constexpr int kStarLevels = 35;
    static std::string defaultStars() { return std::string(kStarLevels, '0'); }

    // Hand-offs for the run, never stored.
    static constexpr std::string_view kNoLoadScene = "Load_Scene";  // names no scene
    static inline std::string LoadScene{kNoLoadScene};              // target of "LoadingScene"
    static inline int my_levelSelected = 0;                         // 1-based
    static inline int my_gunSelected = 0;                           // 1-based
    static inline bool Is_LoadedFromMenu = false;  // the level was chosen on the level list
    static inline bool From_Timer = false;         // the last lost level ran out of time
    static inline bool From_Death = false;   // the last lost level ended with the body's death
    static inline bool Is_ShowGuns = false;  // open the alternate menu on its play page
};

}  // namespace game
