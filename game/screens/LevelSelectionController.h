#pragma once
// The level selection ("LevelSelection_New"): the coin total, and a tap on a level's icon
// records the level and opens the gun shop, from where the level is played.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

class LevelSelectionController : public engine::Component {
public:
    static inline engine::Handle<LevelSelectionController> Instance;

    engine::Handle<engine::Text> totalCoinsText;

    static void describe(engine::TypeBuilder<LevelSelectionController>& t);

    void onCreate() override;

    // Does not check the lock: a locked icon is covered by its lock image.
    void LevelIconClicked(int lvlNum);
    void BackBtnClicked();
};

}  // namespace game
