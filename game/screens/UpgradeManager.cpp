/*
 * Runs the gun shop around one static index, carIndex, which the arrows, the hint panel and the
 * opening code set and the price, ownership and purchase code read. onCreate picks the opening gun
 * and draws it; onStart fills in the coins and buttons. An arrow tap goes through step, which
 * changes the index before it redraws anything. A purchase writes the store first and then calls
 * CarUnlockCheck, which reads ownership back from there, so the buttons follow stored state.
 */
#include "game/screens/UpgradeManager.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/Records.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/state/DigitString.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Loading.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// Ignores an index outside the list, so displays and name labels may differ in number.
void showAt(const std::vector<engine::Handle<engine::GameObject>>& objects, int at, bool visible) {
    if (at < 0 || static_cast<std::size_t>(at) >= objects.size()) return;
    engine::setActive(objects[static_cast<std::size_t>(at)], visible);
}

}  // namespace

void UpgradeManager::describe(engine::TypeBuilder<UpgradeManager>& t) {
    t.field("carArray", &UpgradeManager::carArray);
    t.field("gunNamesText", &UpgradeManager::gunNamesText);
    t.field("carCostAry", &UpgradeManager::carCostAry);
    t.field("carCostText", &UpgradeManager::carCostText);
    t.field("totalCoinsText", &UpgradeManager::totalCoinsText);
    t.field("nextBtn", &UpgradeManager::nextBtn);
    t.field("prevBtn", &UpgradeManager::prevBtn);
    t.field("selectBtn", &UpgradeManager::selectBtn);
    t.field("buyBtn", &UpgradeManager::buyBtn);
    t.field("watchVideoBtn", &UpgradeManager::watchVideoBtn);
    t.field("sceneToLoad", &UpgradeManager::sceneToLoad);
    t.method("CarUnlockCheck", &UpgradeManager::CarUnlockCheck);
    t.method("ShowCarPrice", &UpgradeManager::ShowCarPrice);
    t.method("ShowAds", &UpgradeManager::ShowAds);
    t.method("DisableNextBtn", &UpgradeManager::DisableNextBtn);
    t.method("EnableNextBtn", &UpgradeManager::EnableNextBtn);
    t.method("NextBtnClicked", &UpgradeManager::NextBtnClicked);
    t.method("PrevBtnClicked", &UpgradeManager::PrevBtnClicked);
    t.method("BuyBtnClick", &UpgradeManager::BuyBtnClick);
    t.method("SelectBtnClicked", &UpgradeManager::SelectBtnClicked);
    t.method("BackBtnClicked", &UpgradeManager::BackBtnClicked);
    t.method("FreeGiftBtnCLicked", &UpgradeManager::FreeGiftBtnCLicked);
}

void UpgradeManager::onCreate() {
    Instance = handle<UpgradeManager>();
    // Taken before any scale-up can run, while the displays still have their authored size. A null
    // display adds a placeholder of 1, which keeps entry k matched to carArray[k].
    authoredScales_.clear();
    for (const auto& display : carArray) {
        engine::GameObject* o = display.get();
        authoredScales_.push_back(o != nullptr ? o->transform().localScale() : glm::vec3(1.0f));
    }
    carIndex = GameEnumsManager::LatestGunUnlocked();
    // A shop without displays has no guns to check against (the video counter is used so).
    if (gunCount() > 0 && (carIndex < 0 || carIndex >= gunCount())) {
        engine::log::warn("UpgradeManager:: latestgununlocked " + std::to_string(carIndex) +
                          " is not one of the " + std::to_string(gunCount()) +
                          " guns; showing gun 0");
        carIndex = 0;
    }
    showOnly(carIndex);
    showArrowsFor(carIndex);
    LevelCompleteManager::restartMenuMusicIfBack();
}

void UpgradeManager::onStart() {
    vehicleBoughtString = GameEnumsManager::VehiclesUnlocked();
    if (static_cast<int>(vehicleBoughtString.size()) < gunCount()) {
        // Guns past the end read as not owned, and buying one pads the string.
        engine::log::warn("UpgradeManager:: owned-guns string \"" + vehicleBoughtString +
                          "\" is shorter than the " + std::to_string(gunCount()) + " guns");
    }
    if (engine::Text* label = totalCoinsText.get()) {
        label->text = std::to_string(GameEnumsManager::TotalCoins());
    }
    CarUnlockCheck(0);
    invoke("ShowAds", kShowAdsDelay);
}

// With "10100" stored, gun 2 is owned and gets Select; gun 1 gets Buy and the video button. A
// position past the string's end counts as not owned.
void UpgradeManager::CarUnlockCheck(int) {
    vehicleBoughtString = GameEnumsManager::VehiclesUnlocked();
    // Hiding the video button first makes its counter read the gun on show again when it is
    // shown.
    engine::setActive(watchVideoBtn, false);
    const bool owned = digits::isOwned(vehicleBoughtString, carIndex);
    engine::setActive(selectBtn, owned);
    engine::setActive(buyBtn, !owned);
    engine::setActive(watchVideoBtn, !owned);
}

void UpgradeManager::ShowCarPrice() {
    if (carIndex < 0 || static_cast<std::size_t>(carIndex) >= carCostAry.size()) {
        engine::log::warn("UpgradeManager:: no price for gun " + std::to_string(carIndex));
        return;
    }
    if (engine::Text* label = carCostText.get()) {
        label->text = std::to_string(carCostAry[static_cast<std::size_t>(carIndex)]);
    }
}

void UpgradeManager::ShowAds() {
    ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::upgrade, 0, 0);
}

// Hides both arrows during a step and brings both back after kArrowsHiddenFor. That suits a step
// that ends between the two ends of the row; at an end one arrow has to stay hidden, so the click
// handlers don't call this there.
void UpgradeManager::DisableNextBtn() {
    engine::setActive(nextBtn, false);
    engine::setActive(prevBtn, false);
    invoke("EnableNextBtn", kArrowsHiddenFor);
}

void UpgradeManager::EnableNextBtn() {
    engine::setActive(nextBtn, true);
    engine::setActive(prevBtn, true);
}

void UpgradeManager::NextBtnClicked() {
    SoundManager::clickIfPresent();
    const int last = gunCount() - 1;
    // An empty shop makes `last` -1, so this also returns before step could index an empty
    // carArray.
    if (carIndex >= last) {
        engine::setActive(nextBtn, false);
        return;
    }
    // step moves carIndex, so the test below sees the new gun. With five guns, going from 2 to 3
    // blinks both arrows, while going from 3 to 4 reaches the last gun and hides only the next
    // arrow.
    step(carIndex + 1);
    if (carIndex < last) {
        DisableNextBtn();
    } else {
        engine::setActive(nextBtn, false);
    }
}

void UpgradeManager::PrevBtnClicked() {
    SoundManager::clickIfPresent();
    if (carIndex <= 0) {
        engine::setActive(prevBtn, false);
        return;
    }
    // Needed when the step lands on gun 0, where no EnableNextBtn is scheduled: in a shop of two
    // guns, going back from gun 1 would otherwise leave the next arrow hidden.
    if (carIndex < gunCount()) engine::setActive(nextBtn, true);
    step(carIndex - 1);
    if (carIndex != 0) {
        DisableNextBtn();
    } else {
        engine::setActive(prevBtn, false);
    }
}

void UpgradeManager::BuyBtnClick(int) {
    SoundManager::clickIfPresent();
    if (carIndex < 0 || static_cast<std::size_t>(carIndex) >= carCostAry.size()) {
        engine::log::warn("UpgradeManager:: gun " + std::to_string(carIndex) +
                          " has no price and cannot be bought");
        return;
    }
    const int price = carCostAry[static_cast<std::size_t>(carIndex)];
    const int coins = GameEnumsManager::TotalCoins();
    // Having exactly the price is enough: 500 coins buy a 500-coin gun and leave 0.
    if (coins < price) return;
    // Builds on the string CarUnlockCheck last read: buying gun 2 turns "10000" into "10100".
    // Other characters are kept as they were.
    GameEnumsManager::VehiclesUnlocked(digits::withOwned(vehicleBoughtString, carIndex));
    GameEnumsManager::TotalCoins(coins - price);
    if (engine::Text* label = totalCoinsText.get()) label->text = std::to_string(coins - price);
    // Makes the bought gun the one onCreate opens the shop on next time.
    GameEnumsManager::LatestGunUnlocked(carIndex);
    engine::log::info("BuyBtnClick:: gun " + std::to_string(carIndex));
    records::checkProgress(world());
    // Comes after the store writes because it reads the owned string again; called earlier, it
    // would still offer Buy.
    CarUnlockCheck(0);
}

void UpgradeManager::SelectBtnClicked() {
    SoundManager::clickIfPresent();
    Loading::open(world(), sceneToLoad);
}

void UpgradeManager::BackBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kLevelSelection);
}

void UpgradeManager::FreeGiftBtnCLicked() {
    ORVENConfigs::ifLive(&ORVENConfigs::ShowSocialRewardsPopup);
}

void UpgradeManager::ShowGunOnShow() {
    // carIndex is public and static, so a caller may have set it to a gun this shop doesn't have.
    // It is corrected before the calls below use it.
    if (gunCount() > 0 && (carIndex < 0 || carIndex >= gunCount())) {
        engine::log::warn("UpgradeManager:: gun " + std::to_string(carIndex) +
                          " is not in the shop; showing gun 0");
        carIndex = 0;
    }
    // A step just before may have left EnableNextBtn pending; it would show both arrows and undo
    // the one showArrowsFor hides at either end.
    cancelInvoke("EnableNextBtn");
    showOnly(carIndex);
    showArrowsFor(carIndex);
    ShowCarPrice();
    CarUnlockCheck(0);
}

void UpgradeManager::showOnly(int gun) {
    for (int k = 0; k < gunCount(); ++k) {
        showAt(carArray, k, k == gun);
    }
    for (int k = 0; k < static_cast<int>(gunNamesText.size()); ++k) {
        showAt(gunNamesText, k, k == gun);
    }
}

// With five guns, gun 0 shows only next, gun 4 only previous, and guns 1 to 3 both.
void UpgradeManager::showArrowsFor(int gun) {
    if (gun == 0) {
        engine::setActive(prevBtn, false);
        engine::setActive(nextBtn, true);
    } else {
        engine::setActive(nextBtn, gun != gunCount() - 1);
        engine::setActive(prevBtn, true);
    }
}

// `to` must be a valid index into carArray, since it is used here without a check. carIndex is set
// first because ShowCarPrice and CarUnlockCheck read it rather than take the gun as an argument.
// Without a tween system the gun simply appears at its current scale.
void UpgradeManager::step(int to) {
    carIndex = to;
    showOnly(to);
    engine::GameObject* display = carArray[static_cast<std::size_t>(to)].get();
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (display != nullptr && tweens != nullptr) {
        // A scale-up cut short by the gun being hidden would otherwise be where the next one
        // returns to.
        tweens->stop(*display, engine::TweenKind::Scale);
        display->transform().setLocalScale(authoredScales_[static_cast<std::size_t>(to)]);
        engine::TweenParams params;
        params.time = kScaleUpTime;
        params.ease = engine::Ease::Spring;
        // Grows the display from nothing to the scale it has now, which is why the authored scale
        // is restored just above.
        tweens->scaleFrom(*display, glm::vec3(0.0f), params);
    }
    ShowCarPrice();
    CarUnlockCheck(0);
}

}  // namespace game
