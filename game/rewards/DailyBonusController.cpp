/*
 * Offers one coin reward per 24-hour period, shows it on a panel of day slots and pays it when
 * collected. ShowDailyRewards stops at the confirmed-collection limit, then CheckDailyBonus
 * compares the stored moment with the clock, picks the day and schedules ShowBonus, and
 * CollecctBonus pays. Progress lives in three preference keys: the moment counted from, the last
 * day offered and whether that offer was taken. BonusAt_Day counts from 1 and may go one past the
 * last slot; slotOf turns it into a list index. CheckDailyBonus has to run before ShowBonus or
 * CollecctBonus, since it sets BonusAt_Day.
 */
#include "game/rewards/DailyBonusController.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "engine/app/Toasts.h"
#include "engine/clock/DateTimeBinary.h"
#include "engine/clock/LocalTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/GameEnums.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr engine::Ticks kDay = std::chrono::hours(24);
constexpr float kOpenSeconds = 0.25f;
constexpr float kSwapSeconds = 0.1f;
constexpr float kSwapDelaySeconds = 0.2f;
// Confirmed collections after which the bonus is no longer offered: the panel's days.
constexpr int kLastCountedCollection = DailyBonusController::kDays - 1;

// Null both for an index outside the list and for a handle whose object is gone, so lists shorter
// than the panel's day count are harmless and callers need only one test.
template <class T>
T* at(const std::vector<engine::Handle<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setActiveAt(const std::vector<engine::Handle<engine::GameObject>>& list, int index,
                 bool active) {
    if (engine::GameObject* o = at(list, index)) o->setActive(active);
}

// Changes width and height only; depth keeps its value on both paths. The tween starts after
// `delay` and runs for `seconds`, so a swap with 0.2 and 0.1 ends 0.3 s after the call.
void scaleTo(engine::GameObject& object, float scale, float seconds, float delay) {
    engine::Tweens* tweens = engine::Tweens::find(object.world());
    if (tweens == nullptr) {
        // Without the tween service the panel takes its size at once.
        const float z = object.transform().localScale().z;
        object.transform().setLocalScale({scale, scale, z});
        return;
    }
    engine::TweenParams params;
    params.time = seconds;
    params.delay = delay;
    params.ease = engine::Ease::Linear;
    tweens->scaleTo(object, engine::Axes::x(scale).withY(scale), params);
}

}  // namespace

void DailyBonusController::describe(engine::TypeBuilder<DailyBonusController>& t) {
    t.field("DailyBonusObj", &DailyBonusController::DailyBonusObj);
    t.field("DelayForShowBonus", &DailyBonusController::DelayForShowBonus);
    t.field("BtnCollect", &DailyBonusController::BtnCollect);
    t.field("Rewards1", &DailyBonusController::Rewards1);
    t.field("Text_Bonus", &DailyBonusController::Text_Bonus);
    t.field("CoinsImg", &DailyBonusController::CoinsImg);
    t.field("TickMark", &DailyBonusController::TickMark);
    t.field("TomorrowBanner", &DailyBonusController::TomorrowBanner);
    t.field("IsTmrwBannerNeed", &DailyBonusController::IsTmrwBannerNeed);
    t.field("BgSprite", &DailyBonusController::BgSprite);
    t.field("DayBonusImage", &DailyBonusController::DayBonusImage);
    t.field("BonusTakenSprite", &DailyBonusController::BonusTakenSprite);
    t.field("dailyrewardCollecteddPopup", &DailyBonusController::dailyrewardCollecteddPopup);
    t.field("dayrewardTxt", &DailyBonusController::dayrewardTxt);
    t.field("oldRewardPopup", &DailyBonusController::oldRewardPopup);
    t.method("CheckDailyBonus", &DailyBonusController::CheckDailyBonus);
    // CheckDailyBonus schedules this method by its name as text, so the string here and the ones
    // passed to invoke must stay the same.
    t.method("ShowBonus", &DailyBonusController::ShowBonus);
    t.method("Set_BonuseText", &DailyBonusController::Set_BonuseText);
    t.method("CollecctBonus", &DailyBonusController::CollecctBonus);
    t.method("DailyRewardColectd_OkaybtnClicked",
             &DailyBonusController::DailyRewardColectd_OkaybtnClicked);
    t.method("CloseBtnClicked", &DailyBonusController::CloseBtnClicked);
    t.method("VideoSuccess2XDailyBonus", &DailyBonusController::VideoSuccess2XDailyBonus);
    t.method("BtnAct_Share", &DailyBonusController::BtnAct_Share);
}

void DailyBonusController::onCreate() {
    myScript = handle<DailyBonusController>();
    // Seeding happens only when the key is absent, so a new player's first 24 hours count from
    // this moment and a restart never resets a running count.
    if (!prefstore::hasKey(LastDayTime)) storeLastDay(engine::Clock::nowIn(world()));
    if (!prefstore::hasKey(BonusTaken)) prefstore::setString(BonusTaken, "false");
    for (const auto& button : BtnCollect)
        if (engine::Button* b = button.get()) b->gameObject().setActive(false);
    engine::log::debug("Daily reward dDays:: " + std::to_string(GameEnums::DailyRewardDays()));
}

// Days past the end share the last slot: with 7 slots, day 3 gives index 2 and day 8 gives 6.
// Callers must rule out days() == 0 first, because std::clamp is undefined when its upper bound is
// below its lower one.
int DailyBonusController::slotOf(int day) const {
    return std::clamp(day, 1, days()) - 1;
}

// Reading can also write: text that does not parse, or parses to no valid instant, is replaced by
// `now`, which makes the elapsed time zero for that check. `temp` ends up matching the stored
// value either way.
engine::Instant DailyBonusController::storedLastDay(engine::Instant now) {
    const std::string text = prefstore::getString(LastDayTime, "");
    const auto value = engine::datetime::parseText(text);
    const auto instant = value ? engine::datetime::fromBinary(*value) : std::nullopt;
    if (instant) {
        temp = *value;
        return *instant;
    }
    // A damaged or hand-edited store: counting from a made-up moment could pay days nobody
    // waited for, or lock the bonus for years. The count starts again from now.
    engine::log::warn("DailyBonus:: \"" + std::string(LastDayTime) + "\" holds \"" + text +
                      "\", not a date-time; counting from now");
    storeLastDay(now);
    return now;
}

void DailyBonusController::storeLastDay(engine::Instant instant) {
    temp = engine::datetime::toLocalBinary(instant);
    prefstore::setString(LastDayTime, engine::datetime::toText(temp));
}

bool DailyBonusController::CheckDailyBonus() {
    if (days() == 0) {
        engine::log::warn("DailyBonus:: the panel has no day slots");
        return false;
    }
    currentDate = engine::Clock::nowIn(world());
    oldDate = storedLastDay(currentDate);
    // The quotient below is clamped before it is narrowed to int, so a stored moment absurdly far
    // from the clock cannot overflow Diff_Days.
    Total_Diff_Time = currentDate - oldDate;
    // Whole 24-hour periods, truncated toward zero (-25 h is -1).
    Diff_Days =
        static_cast<int>(std::clamp<std::int64_t>(Total_Diff_Time / kDay, -1'000'000, 1'000'000));
    engine::log::debug("Total Diff Days : " + std::to_string(Diff_Days) + " (last " +
                       engine::formatLocal(oldDate) + ", now " + engine::formatLocal(currentDate) +
                       ")");

    // First offer ever: day 1 is due at once, without waiting for a 24-hour period. Later checks
    // find the key and take the branches below.
    if (!prefstore::hasKey(PreviousBonusC)) {
        prefstore::setInt(PreviousBonusC, 0);
        BonusAt_Day = 1;
        prefstore::setInt(PreviousBonusC, BonusAt_Day);
        invoke("ShowBonus", DelayForShowBonus);
        engine::log::debug("Bonus AT FirstTime");
        return true;
    }
    // A stored day below 1 can only come from a damaged store; it counts as the first.
    BonusAt_PreviousDay = std::max(1, prefstore::getInt(PreviousBonusC, 1));
    if (Diff_Days >= 1) {
        // Several missed periods still advance a single day. After 53 hours Diff_Days is 2: day 3
        // becomes day 4, the stored moment moves on 48 hours, and the other 5 count toward the
        // next day. With 7 slots the day stops growing at 8.
        BonusAt_Day = BonusAt_PreviousDay < days() + 1 ? BonusAt_PreviousDay + 1 : days() + 1;
        // The periods just counted are used up: until 24 more hours pass, further checks offer
        // this same day instead of advancing again.
        storeLastDay(oldDate + Diff_Days * kDay);
        engine::log::debug("Bonus AT Normal Day");
    } else if (prefstore::getString(BonusTaken, "false") != "false") {
        // Less than a full period has passed, or the clock now reads earlier than the stored
        // moment, and the current day is already paid.
        engine::log::debug("Bonus Already Taken");
        return false;
    } else {
        BonusAt_Day = BonusAt_PreviousDay;
        engine::log::debug("Bonus At Missed Day");
    }
    Diff_Days = 1;
    // The day is saved when offered, not when collected, so an offer left uncollected for a whole
    // period is passed over: the next check moves on to the following day. Clearing the taken flag
    // is what lets CollecctBonus pay for this offer.
    prefstore::setInt(PreviousBonusC, BonusAt_Day);
    prefstore::setString(BonusTaken, "false");
    invoke("ShowBonus", DelayForShowBonus);
    return true;
}

void DailyBonusController::ShowBonus() {
    if (engine::GameObject* panel = DailyBonusObj.get()) {
        // Both steps are needed, because the panel may have been closed in two ways: the popup's
        // OK deactivates it, while the close button leaves it active at zero size.
        panel->setActive(true);
        scaleTo(*panel, 1.0f, kOpenSeconds, 0.0f);
    }
    if (days() == 0) return;
    const int slot = slotOf(BonusAt_Day);
    if (engine::Button* button = at(BtnCollect, slot)) {
        // CollecctBonus leaves the button uninteractable, so a slot offered again, as the last one
        // is for days past the end, must be enabled anew.
        button->setInteractable(true);
        button->gameObject().setActive(true);
    }
    Set_BonuseText(slot);
}

// `_day` is a slot index from 0, not a day number. With index 2, slots 0 and 1 get the background
// and keep their tick marks as they were, slot 2 shows its label and coins, and ticks from slot 2
// on are hidden.
void DailyBonusController::Set_BonuseText(int _day) {
    const std::string background = BgSprite.empty() ? std::string() : BgSprite.front();
    // The background belongs to the image on the label's parent object; a slot lacking the label,
    // parent or image is left alone, as is every slot when BgSprite is empty.
    auto setBackground = [&](int i) {
        engine::Text* label = at(Text_Bonus, i);
        engine::GameObject* parent = label ? label->gameObject().parent() : nullptr;
        engine::Image* image = parent ? parent->getComponent<engine::Image>() : nullptr;
        if (image != nullptr && !BgSprite.empty()) image->sprite = background;
    };
    for (int i = 0; i < days(); ++i) {
        engine::Text* label = at(Text_Bonus, i);
        if (i == _day) {
            if (label != nullptr) label->gameObject().setActive(true);
            setActiveAt(CoinsImg, i, true);
            setBackground(i);
        }
        // On the last slot no index equals `_day` + 1, so every banner is hidden.
        if (IsTmrwBannerNeed) setActiveAt(TomorrowBanner, i, i == _day + 1);
        if (_day < 1 || i >= _day) {
            setActiveAt(TickMark, i, false);
        } else {
            setBackground(i);
        }
        // Rewards1 is read without a bounds check, here and in CollecctBonus, so it must hold at
        // least days() entries.
        if (label != nullptr) label->text = std::to_string(Rewards1[static_cast<std::size_t>(i)]);
    }
}

void DailyBonusController::CollecctBonus() {
    SoundManager::clickIfPresent();
    if (days() == 0) return;
    // One offer pays once: a second press before the panel has gone would pay the day again.
    if (prefstore::getString(BonusTaken, "false") == "true") return;
    // The flag is stored before any coins are added, so a repeated press finds it set and returns.
    prefstore::setString(BonusTaken, "true");
    // The wait restarts at the collection itself: a bonus offered at 9:00 and collected at 20:00
    // makes the next day due at 20:00 tomorrow.
    storeLastDay(engine::Clock::nowIn(world()));
    const int slot = slotOf(BonusAt_Day);
    if (engine::Button* button = at(BtnCollect, slot)) button->setInteractable(false);
    const int reward = Rewards1[static_cast<std::size_t>(slot)];
    if (engine::Image* picture = at(DayBonusImage, slot)) picture->sprite = BonusTakenSprite;
    ORVENConfigs::AddCoinsInPages(reward);
    if (BonusAt_Day <= days()) {
        // A day of the panel: the collected popup, whose OK counts the collection.
        engine::setActive(dailyrewardCollecteddPopup, true);
        engine::setActive(oldRewardPopup, false);
        if (engine::Text* label = dayrewardTxt.get()) label->text = std::to_string(reward);
        if (engine::GameObject* old = oldRewardPopup.get())
            scaleTo(*old, 0.0f, kSwapSeconds, kSwapDelaySeconds);
        if (engine::GameObject* popup = dailyrewardCollecteddPopup.get())
            scaleTo(*popup, 1.0f, kSwapSeconds, kSwapDelaySeconds);
    } else if (engine::GameObject* panel = DailyBonusObj.get()) {
        // Past the last slot the panel just closes; the collection is not counted.
        scaleTo(*panel, 0.0f, kSwapSeconds, kSwapDelaySeconds);
    }
    const std::string message =
        "Congratulations you Got Daily Reward of " + std::to_string(reward) + " Coins!";
    engine::log::info(message);
    toast(engine::TextStore::fillIn(engine::TextStore::word("DailyRewardToastID"),
                                    {std::to_string(reward)}));
}

// The configuration object shows the message when it is live, the engine's toast service
// otherwise; with neither, nothing is shown.
void DailyBonusController::toast(const std::string& text) {
    if (ORVENConfigs* configs = ORVENConfigs::instance.get()) {
        configs->ShowToast(text);
    } else if (engine::Toasts* toasts = engine::Toasts::find(world())) {
        toasts->show(text);
    }
}

void DailyBonusController::DailyRewardColectd_OkaybtnClicked() {
    SoundManager::clickIfPresent();
    // This count, raised only here, is separate from the day saved by CheckDailyBonus;
    // ShowDailyRewards uses it to decide when offers end. Coins were already paid in
    // CollecctBonus, so this step only confirms.
    GameEnums::DailyRewardDays(GameEnums::DailyRewardDays() + 1);
    engine::setActive(dailyrewardCollecteddPopup, false);
    engine::setActive(DailyBonusObj, false);
}

void DailyBonusController::CloseBtnClicked() {
    SoundManager::clickIfPresent();
    // The panel stays active at no size; the day stays open for the next visit.
    if (engine::GameObject* panel = DailyBonusObj.get()) shrink(*panel);
}

void DailyBonusController::shrink(engine::GameObject& object) {
    scaleTo(object, 0.0f, kSwapSeconds, kSwapDelaySeconds);
}

void ShowDailyRewards() {
    DailyBonusController* bonus = DailyBonusController::myScript.get();
    // Offers end once the confirmed count reaches kDays. The limit is applied only here: calling
    // CheckDailyBonus directly skips it.
    if (bonus == nullptr || GameEnums::DailyRewardDays() > kLastCountedCollection) return;
    bonus->CheckDailyBonus();
}

}  // namespace game
