/*
 * Drives the two views of a one-time coin gift. Enabling it writes the configured amount on the
 * offer, the take button swaps the offer for the claimed view, and the OK button pays and leaves.
 * The lasting record is one stored string, which taken() reads and OkaybtnClicked() writes. Taking
 * the offer stores and pays nothing by itself, so quitting between the two presses leaves the
 * bonus unclaimed.
 */
#include "game/rewards/WelcomeBonus.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/RewardedAds.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/MotionChoice.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"

namespace game {

void WelcomeBonus::describe(engine::TypeBuilder<WelcomeBonus>& t) {
    t.field("bonusPopup", &WelcomeBonus::bonusPopup);
    t.field("bonusClaimedPopup", &WelcomeBonus::bonusClaimedPopup);
    t.field("description", &WelcomeBonus::description);
    t.field("bonusAmountText", &WelcomeBonus::bonusAmountText);
    t.method("TakeBounusBtn", &WelcomeBonus::TakeBounusBtn);
    t.method("OkaybtnClicked", &WelcomeBonus::OkaybtnClicked);
}

// Anything but the exact string "true" counts as not taken, including a key that was never
// written.
bool WelcomeBonus::taken() {
    return prefstore::getString(ORVENConfigs::welcomeBonus, "") == "true";
}

void WelcomeBonus::onEnable() {
    const ORVENConfigs* configs = ORVENConfigs::instance.get();
    engine::Text* amount = bonusAmountText.get();
    if (configs != nullptr && amount != nullptr)
        amount->text = std::to_string(configs->WelcomeBonus);
}

void WelcomeBonus::TakeBounusBtn() {
    SoundManager::clickIfPresent();
    engine::setActive(bonusPopup, false);
    engine::GameObject* claimed = bonusClaimedPopup.get();
    if (claimed == nullptr) return;
    claimed->setActive(true);
    // Without tweens, or with reduced motion chosen, the view gets its full x and y scale at once
    // and keeps its z.
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (tweens == nullptr || MotionChoice::reduced(world())) {
        const float z = claimed->transform().localScale().z;
        claimed->transform().setLocalScale({1.0f, 1.0f, z});
        return;
    }
    engine::TweenParams params;
    params.time = kClaimedGrowSeconds;
    params.ease = engine::Ease::Spring;
    tweens->scaleTo(*claimed, engine::Axes::x(1.0f).withY(1.0f), params);
}

void WelcomeBonus::OkaybtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs* configs = ORVENConfigs::instance.get();
    // Checked before anything is stored: amount and next scene both come from this object, so
    // returning here leaves the bonus payable by a later press.
    if (configs == nullptr) {
        engine::log::warn("WelcomeBonus:: no configuration object; the bonus waits");
        return;
    }
    // A second press (two taps in one frame) finds the bonus taken and only moves on.
    const bool payNow = !taken();
    if (payNow) {
        prefstore::setString(ORVENConfigs::welcomeBonus, "true");
        GameEnumsManager::AddCoins(configs->WelcomeBonus);
        engine::log::debug("WelcomeBonus:: " + std::to_string(GameEnumsManager::TotalCoins()));
    }
    gameObject().setActive(false);
    engine::setActive(configs->loadingPage, true);
    configs->LoadNextScene();
    // Uses the answer from before the store was written; taken() would be true here even on a
    // press that paid nothing.
    if (payNow) configs->ShowToast(RewardedAds::coinsToast(configs->WelcomeBonus));
}

}  // namespace game
