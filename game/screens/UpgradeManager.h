#pragma once
// The gun shop ("GunSelection_New"): the gun on show, whether it is owned, and the way into the
// level with it. Select hands the level scene to the loading screen; the level plays with the
// gun in `carIndex`, which outlives the screen.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UpgradeManager : public engine::Component {
public:
    static constexpr const char* kLevelSelectionScene = "LevelSelection_New";

    static inline engine::Handle<UpgradeManager> Instance;
    // 0-based gun on show; the level reads it when it starts.
    static inline int carIndex = 0;

    engine::Handle<engine::GameObject> selectBtn;
    engine::Handle<engine::GameObject> buyBtn;
    engine::Handle<engine::GameObject> watchVideoBtn;
    engine::Handle<engine::Text> totalCoinsText;
    // The owned-guns string as last read, '1' per owned gun.
    std::string vehicleBoughtString;
    std::string sceneToLoad;

    static void describe(engine::TypeBuilder<UpgradeManager>& t);

    void onCreate() override;
    void onStart() override;

    // Re-reads the owned guns and shows Select for an owned gun on show, Buy and the video
    // button otherwise. `index` is ignored: the gun on show is carIndex.
    void CarUnlockCheck(int index);
    void SelectBtnClicked();
    void BackBtnClicked();
};

}  // namespace game
