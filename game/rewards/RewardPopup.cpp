/*
 * Fills and runs the social rewards popup from kRows, where each row ties a button name to its
 * link, button, label and stored flag. Showing the popup writes the amounts, hides the rows
 * already paid and schedules a pulse on a random bottom button. A press comes in by name, and pay
 * opens the page, stores the flag, adds the coins and hides the button. The row's index also
 * selects its entry in SocialAmounts, so the two orders must match. Hiding the popup cancels the
 * scheduled pulse and undoes a running one.
 */
#include "game/rewards/RewardPopup.h"

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/state/GameEnums.h"
#include "game/state/MotionChoice.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"

namespace game {

// In the order of SocialAmounts.
const std::array<RewardPopup::Row, 4> RewardPopup::kRows{{
    {"FbLike", &RewardPopup::FBPageLink, &RewardPopup::fbLikeBtn, &RewardPopup::FbLikeText,
     isFbLiked},
    {"Subscribe", &RewardPopup::YoutubeChannelLink, &RewardPopup::subscribeBtn,
     &RewardPopup::SubscribeText, isSubscribed},
    {"Instagram", &RewardPopup::InstaPageLink, &RewardPopup::instagramBtn,
     &RewardPopup::instagramText, isInstagramFollowed},
    {"Twitter", &RewardPopup::twitterPageLink, &RewardPopup::twitterBtn, &RewardPopup::twitterText,
     isTwitterFollowed},
}};

namespace {

// Only the exact text "true" counts as paid; a flag that was never stored reads as empty and
// leaves the row on offer.
bool isTaken(std::string_view flag) {
    return prefstore::getString(flag, "") == "true";
}

}  // namespace

void RewardPopup::describe(engine::TypeBuilder<RewardPopup>& t) {
    t.field("FBPageLink", &RewardPopup::FBPageLink);
    t.field("YoutubeChannelLink", &RewardPopup::YoutubeChannelLink);
    t.field("InstaPageLink", &RewardPopup::InstaPageLink);
    t.field("twitterPageLink", &RewardPopup::twitterPageLink);
    t.field("fbLikeBtn", &RewardPopup::fbLikeBtn);
    t.field("subscribeBtn", &RewardPopup::subscribeBtn);
    t.field("instagramBtn", &RewardPopup::instagramBtn);
    t.field("twitterBtn", &RewardPopup::twitterBtn);
    t.field("SocialAmounts", &RewardPopup::SocialAmounts);
    t.field("FbLikeText", &RewardPopup::FbLikeText);
    t.field("SubscribeText", &RewardPopup::SubscribeText);
    t.field("instagramText", &RewardPopup::instagramText);
    t.field("twitterText", &RewardPopup::twitterText);
    t.field("AllBottomBtns", &RewardPopup::AllBottomBtns);
    t.field("freeCoinsPage", &RewardPopup::freeCoinsPage);
    t.method("OnButtonClicked", &RewardPopup::OnButtonClicked);
    t.method("FreeCoinsBtnClicked", &RewardPopup::FreeCoinsBtnClicked);
    t.method("SocialAmountValues", &RewardPopup::SocialAmountValues);
    t.method("ShowSocialButtons", &RewardPopup::ShowSocialButtons);
    t.method("TweenRandomButtons", &RewardPopup::TweenRandomButtons);
}

void RewardPopup::onEnable() {
    SocialAmountValues();
    // The method is named by text, so this string, the one in onDisable and the one in describe
    // must change together.
    invoke("TweenRandomButtons", kPulseDelay);
    ShowSocialButtons();
}

void RewardPopup::onDisable() {
    // Cancelled first, so a popup hidden within its first second does not start a pulse
    // afterwards; stopPulse then deals with one already running.
    cancelInvoke("TweenRandomButtons");
    stopPulse();
}

void RewardPopup::SocialAmountValues() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        engine::Text* label = (this->*kRows[i].label).get();
        // When there are fewer amounts than rows, the remaining labels keep the text they already
        // have.
        if (label != nullptr && i < SocialAmounts.size()) {
            label->text = std::to_string(SocialAmounts[i]);
        }
    }
}

void RewardPopup::ShowSocialButtons() {
    for (const Row& row : kRows) {
        // Only hides buttons. An unpaid row's button is left as it is and is not switched on here.
        if (isTaken(row.flag)) engine::setActive(this->*row.button, false);
    }
}

void RewardPopup::TweenRandomButtons() {
    if (AllBottomBtns.empty()) return;
    const int count = static_cast<int>(AllBottomBtns.size());
    const auto pick = static_cast<std::size_t>(world().random().range(0, count));
    engine::GameObject* button = AllBottomBtns[pick].get();
    engine::Tweens* tweens = engine::Tweens::find(world());
    // Checked before stopPulse, so when no new pulse can start, a running one is left alone.
    if (button == nullptr || tweens == nullptr || MotionChoice::reduced(world())) return;
    // Must come before the scale is read. If the same button were picked mid-pulse, its enlarged
    // size would be saved as its resting size and it would stay enlarged.
    stopPulse();
    const glm::vec3 scale = button->transform().localScale();
    pulsing_ = button;
    pulsingScaleX_ = scale.x;
    pulsingScaleY_ = scale.y;
    engine::TweenParams params;  // the library's default curve
    params.time = kPulseSeconds;
    // The loop has no end of its own; stopPulse ends it.
    params.loop = engine::LoopType::Loop;
    tweens->scaleTo(*button, engine::Axes::x(kPulseScale).withY(kPulseScale), params);
}

engine::GameObject* RewardPopup::pulsing() const {
    return pulsing_.get();
}

void RewardPopup::stopPulse() {
    engine::GameObject* button = pulsing_.get();
    // Forgotten before anything else, so a second call finds no button and does not write an old
    // size over a newer one.
    pulsing_ = {};
    if (button == nullptr) return;
    // The tween is stopped before the size is put back, or its next step would overwrite the
    // restored scale.
    if (engine::Tweens* tweens = engine::Tweens::find(world())) {
        tweens->stop(*button, engine::TweenKind::Scale);
    }
    // The pulse changes only x and y, so z is taken from the button as it is now.
    const float z = button->transform().localScale().z;
    button->transform().setLocalScale({pulsingScaleX_, pulsingScaleY_, z});
}

// The row names differ from each other and from "CloseBtn", so one press pays at most one row or
// closes the popup.
void RewardPopup::OnButtonClicked(const std::string& BtnName) {
    SoundManager::clickIfPresent();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (BtnName == kRows[i].name) pay(i);
    }
    if (BtnName == "CloseBtn") gameObject().setActive(false);
}

// Pays one row by its place in kRows: index 2 is the "Instagram" row and takes SocialAmounts[2].
void RewardPopup::pay(std::size_t index) {
    const Row& row = kRows[index];
    engine::Handle<engine::GameObject>& button = this->*row.button;
    // The stored flag decides, not the button's visibility, so a press that still arrives after
    // payment neither opens the page nor adds coins.
    if (isTaken(row.flag)) {
        engine::setActive(button, false);
        return;
    }
    // The page opens before the amount is looked up, so a row without an amount still opens its
    // page. Without a SystemShell no page opens, but the coins are still paid.
    if (engine::SystemShell* shell = engine::SystemShell::find(world())) {
        shell->openAddress(this->*row.link);
    }
    if (index >= SocialAmounts.size()) {
        // An authoring fault: the row stays offered, so a corrected build still pays it.
        engine::log::error("RewardPopup:: no amount for " + std::string(row.name));
        return;
    }
    const int amount = SocialAmounts[index];
    prefstore::setString(row.flag, "true");
    // Saturating, so a total near the largest int stops there: 2,147,483,600 plus 100 gives
    // 2,147,483,647, not a negative balance.
    GameEnums::TotalCoins(engine::saturatingAdd(GameEnums::TotalCoins(), amount));
    if (index == 0) {
        engine::log::debug("FbLike amount:: " + std::to_string(amount));
        engine::log::debug("FbLike total:: " + std::to_string(GameEnums::TotalCoins()));
    }
    engine::setActive(button, false);
}

void RewardPopup::FreeCoinsBtnClicked() {
    SoundManager::clickIfPresent();
    // The popup itself stays active; only the page is switched on.
    engine::setActive(freeCoinsPage, true);
}

}  // namespace game
