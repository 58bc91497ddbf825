#pragma once
// The level selection ("LevelSelection_New"): pages of level icons, a lock over every level above
// the unlocked count, a marker on the levels already passed, and the coin total. A tap on a
// level's icon records the level and opens the gun shop, from where the level is played.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelSelectionController : public engine::Component {
public:
    static inline engine::Handle<LevelSelectionController> Instance;

    std::vector<engine::Handle<engine::GameObject>> levelsObj;   // pages, one shown at a time
    int index = 0;                                               // index of the shown page
    std::vector<engine::Handle<engine::GameObject>> LockImages;  // entry k for level k + 1
    std::vector<engine::Handle<engine::GameObject>> greenBtn;    // passed-level markers
    engine::Handle<engine::Text> totalCoinsText;
    int TotalLevelNo = 0;  // count of level icons
    int levelCount = 0;    // levels unlocked at the last lock check
    engine::Handle<engine::GameObject> backBtn;

    static void describe(engine::TypeBuilder<LevelSelectionController>& t);

    void onCreate() override;

    // Levels missing from LockImages or greenBtn are skipped, so a short authored list only
    // leaves those icons as they are.
    void LevelLockCheck();
    // Stepping past the first or last page does nothing.
    void NextBtnclicked();
    void PrevBtnClicked();
    // Does not check the lock: a locked icon is covered by its lock image.
    void LevelIconClicked(int lvlNum);
    // Only the button sound: the lock image is there to swallow the tap.
    void LockImgClicked();
    void BackBtnClicked();
};

}  // namespace game
