#include "game/remote/OrvenNotifications.h"

#include <chrono>

#include "engine/app/Toasts.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/notify/Notifications.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/GameEnumsManager.h"

namespace game {

namespace {

constexpr int kFirstDelayHours = 6;
constexpr int kSecondDelayHours = 12;
constexpr int kDailyReminders = 99;
constexpr int kHoursPerDay = 24;

}  // namespace

void OrvenNotifications::describe(engine::TypeBuilder<OrvenNotifications>& t) {
    t.field("notifString", &OrvenNotifications::notifString);
    t.field("randString", &OrvenNotifications::randString);
    t.field("openText", &OrvenNotifications::openText);
    t.field("productName", &OrvenNotifications::productName);
    t.method("NotificationCallback", &OrvenNotifications::NotificationCallback);
}

void OrvenNotifications::onCreate() {
    instance = handle<OrvenNotifications>();
}

engine::Notifications* OrvenNotifications::service() {
    return engine::Notifications::find(world());
}

void OrvenNotifications::onStart() {
    engine::Notifications* notifications = service();
    if (notifications == nullptr) return;
    notifications->initialise(true);
    if (engine::Text* label = openText.get()) label->text = notifications->openedFrom();
}

void OrvenNotifications::onApplicationFocus(bool focused) {
    engine::Notifications* notifications = service();
    if (notifications == nullptr) return;
    if (focused) {
        notifications->initialise(true);
    } else {
        scheduleReminders();
    }
}

// A reminder's text in the current language: the authored entries are word ids (other text
// shows as it is). A reminder sent before the language changed stays in its language.
std::string OrvenNotifications::textOf(const std::string& entry) {
    return engine::TextStore::wordOr(entry, entry);
}

// The player may have changed language since the reminder went out: the rewarded entry in any
// language pays. An entry that is not a word id (a scene's own text) is matched as it stands.
bool OrvenNotifications::isRewardedText(const std::string& shown) {
    const std::string& entry = notifString.front();
    if (shown.empty()) return false;
    if (engine::TextStore* store = engine::TextStore::find(world()))
        return store->has(entry) ? store->saysInAnyLanguage(entry, shown) : shown == entry;
    return shown == entry;
}

void OrvenNotifications::scheduleReminders() {
    if (notifString.empty()) {
        engine::log::error("OrvenNotifications:: no texts authored; no reminders");
        return;
    }
    engine::Notifications& notifications = *service();
    const auto count = static_cast<int>(notifString.size());
    auto sendAfter = [&](int hours) {
        engine::LocalNotification n;
        n.title = productName;
        // A damaged index (authored out of range) falls back to the first text.
        n.text = textOf(notifString[static_cast<std::size_t>(
            randString >= 0 && randString < count ? randString : 0)]);
        n.delay = std::chrono::hours(hours);
        n.smallIcon = "smallicon";
        n.largeIcon = "largeicon";
        n.data = n.text;
        notifications.send(n);
    };
    sendAfter(kFirstDelayHours);
    sendAfter(kSecondDelayHours);
    for (int i = 0; i < kDailyReminders; ++i) {
        randString = world().random().range(0, count);
        sendAfter(kHoursPerDay * (i + 1));
    }
}

void OrvenNotifications::NotificationCallback() {
    engine::Notifications* notifications = service();
    if (notifications == nullptr || notifString.empty()) return;
    const engine::Text* label = openText.get();
    const std::string& shown = label != nullptr ? label->text : notifications->openedFrom();
    if (!isRewardedText(shown) || !notifications->claimOpening()) return;
    GameEnumsManager::AddCoins(kOpeningReward);
    const std::string message = engine::TextStore::word("NotificationCoinsToastID");
    if (ORVENConfigs* configs = ORVENConfigs::instance.get()) {
        configs->ShowToast(message);
    } else if (engine::Toasts* toasts = engine::Toasts::find(world())) {
        toasts->show(message);
    }
}

}  // namespace game
