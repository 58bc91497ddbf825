#pragma once
// The alternate menu's level list: a scrolling row of level buttons that locks every level
// above the alternate flow's unlocked count (StaticVariables::prefs_Lvls) and loads the chosen
// one in "GameScene" through "LoadingScene".
//
// Each button has three children: 0 the locked look (under the rest), 1 the unlocked tile whose
// first child is the number label, 2 the mark of the newest unlocked level.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

class LevelSelectionManager : public engine::Component {
public:
    // HighLight scrolls (unlocked - 1) x kScrollPerLevel of the bar.
    static constexpr float kScrollPerLevel = 1.12f / 33.0f;

    static inline engine::Handle<LevelSelectionManager> Instance;
    static inline int UnlockedLvlNumbr = 1;

    engine::Handle<engine::GameObject> Parent_Levels;
    std::vector<engine::Handle<engine::GameObject>> Levels_List;
    std::vector<engine::Handle<engine::Text>> Numbers_List;
    engine::Handle<engine::Scrollbar> levelsScrollbar;

    static void describe(engine::TypeBuilder<LevelSelectionManager>& t);

    void onCreate() override;
    void onStart() override;

    void CheckLocksLevels();
    // A locked level's tap is ignored.
    void LevelSelected(int LevelNo);
    void Load_NextScene();
    // Scrolls the list so the newest unlocked level comes into view.
    void HighLight();
    void UpdateScrollVal(float val);

    static int unlocked();
};

}  // namespace game
