/*
 * Keeps the stored coin total and the labels that show it in step. SetCoins remembers the old
 * total in tempcoins, stores the new one and calls UpdateCash, which runs a tween between the two;
 * each tween update reaches the labels through SetCashValue. The store holds the final total from
 * the start, so only the display lags.
 */
#include "game/state/CashUpdateManager.h"

#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/state/PrefStore.h"
#include "game/state/StaticVariables.h"

namespace game {

void CashUpdateManager::describe(engine::TypeBuilder<CashUpdateManager>& t) {
    t.field("AvailCash_Text", &CashUpdateManager::AvailCash_Text);
    t.field("tempcoins", &CashUpdateManager::tempcoins);
    t.method("SetCoins", &CashUpdateManager::SetCoins);
    t.method("UpdateCash", &CashUpdateManager::UpdateCash);
    t.method("SetCashValue", &CashUpdateManager::SetCashValue);
}

void CashUpdateManager::onCreate() {
    Instance = handle<CashUpdateManager>();
}

int CashUpdateManager::GetCoins() {
    return prefstore::getInt(StaticVariables::TotalCoins, 0);
}

void CashUpdateManager::SetCoins(int coins) {
    // Must be read before the write, or the count would start at its own target. With 500 stored,
    // SetCoins(-200) stores 300 and counts the labels from 500 down to 300.
    tempcoins = GetCoins();
    prefstore::setInt(StaticVariables::TotalCoins, engine::saturatingAdd(tempcoins, coins));
    UpdateCash();
}

void CashUpdateManager::UpdateCash() {
    const int target = GetCoins();
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (tweens == nullptr) {
        SetCashValue(target);
        return;
    }
    // Two counts at once would make the labels flicker between them; the newer one says where
    // the total really is.
    tweens->stop(count_);
    engine::TweenParams params;
    params.time = kCountTime;
    params.ease = engine::Ease::Linear;
    // Captures a handle instead of `this` and resolves it on each update, so an update that finds
    // the component gone does nothing. The cast drops the fraction: 349.8 shows as 349.
    params.updated = [self = handle<CashUpdateManager>()](const engine::Value& v) {
        CashUpdateManager* me = self.get();
        const float* value = std::get_if<float>(&v);
        if (me != nullptr && value != nullptr) me->SetCashValue(static_cast<int>(*value));
    };
    engine::log::debug("CashUpdateManager:: " + std::to_string(tempcoins) + " -> " +
                       std::to_string(target));
    count_ = tweens->valueTo(gameObject(), static_cast<float>(tempcoins),
                             static_cast<float>(target), std::move(params));
}

void CashUpdateManager::SetCashValue(int val) {
    const std::string text = std::to_string(val);
    for (const engine::Handle<engine::Text>& label : AvailCash_Text) {
        if (engine::Text* t = label.get()) t->text = text;
    }
}

}  // namespace game
