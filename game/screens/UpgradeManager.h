#pragma once
// The gun shop ("GunSelection_New"): one gun on show at a time, stepped through with the arrows,
// bought with coins or unlocked with videos. Select hands the level scene to the loading screen;
// the level plays with the gun in `carIndex`, which outlives the screen.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UpgradeManager : public engine::Component {
public:
    static constexpr float kShowAdsDelay = 1.0f;
    static constexpr float kArrowsHiddenFor = 0.2f;
    static constexpr float kScaleUpTime = 0.5f;

    static inline engine::Handle<UpgradeManager> Instance;
    // Index (0-based) of the gun on show; the level reads it when it starts.
    static inline int carIndex = 0;

    // One display object and one name label per gun, in shop order.
    std::vector<engine::Handle<engine::GameObject>> carArray;
    std::vector<engine::Handle<engine::GameObject>> gunNamesText;
    std::vector<int> carCostAry;  // price in coins per gun
    engine::Handle<engine::Text> carCostText;
    engine::Handle<engine::Text> totalCoinsText;
    engine::Handle<engine::GameObject> nextBtn;
    engine::Handle<engine::GameObject> prevBtn;
    engine::Handle<engine::GameObject> selectBtn;
    engine::Handle<engine::GameObject> buyBtn;
    engine::Handle<engine::GameObject> watchVideoBtn;
    // The owned-guns string as last read, '1' per owned gun.
    std::string vehicleBoughtString;
    std::string sceneToLoad;

    static void describe(engine::TypeBuilder<UpgradeManager>& t);

    // A stored newest gun outside the authored guns opens the shop on gun 0 (logged).
    void onCreate() override;
    void onStart() override;

    // Re-reads the owned guns and shows Select for an owned gun on show, Buy and the video
    // button otherwise. `index` is ignored: the gun on show is carIndex.
    void CarUnlockCheck(int index);
    // A gun without an authored price shows nothing new (logged).
    void ShowCarPrice();
    void ShowAds();
    // Both arrows, for the moment a step takes.
    void DisableNextBtn();
    void EnableNextBtn();
    // A step past either end only hides that arrow: the hint panel can put the last or first
    // gun on show while the arrows still show the opening gun's.
    void NextBtnClicked();
    void PrevBtnClicked();
    // Not enough coins, or a gun without an authored price: nothing changes. `index` is ignored.
    void BuyBtnClick(int index);
    void SelectBtnClicked();
    void BackBtnClicked();
    // No button sound: the popup plays its own.
    void FreeGiftBtnCLicked();

    // Puts gun carIndex on show as an opening would, with its arrows, price and buttons; for
    // the hint panel, which chooses the gun after the shop opened.
    void ShowGunOnShow();

    int gunCount() const { return static_cast<int>(carArray.size()); }

private:
    void showOnly(int gun);
    void showArrowsFor(int gun);
    void step(int to);

    std::vector<glm::vec3> authoredScales_;  // what a display scales up to
};

}  // namespace game
