/*
 * Keeps a list of scheduled notifications that outlives the run, so an opening can be matched to
 * the data it was sent with. The constructor reads the list from Prefs; sending, cancelling and
 * opening change it in memory and mark it dirty. flush writes it back at the end of a frame or on
 * destruction, and does nothing while the list is unchanged. An opening is held until claimOpening
 * hands it out.
 */
#include "engine/notify/Notifications.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "engine/core/Lifecycle.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/notify/detail/PendingRecord.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

Prefs* storeOf(World& world) {
    return world.services().find<Prefs>();
}

std::string randomBatch() {
    std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char buffer[17];
    // Sixteen zero-padded hex digits and the terminator fill the 17 bytes exactly.
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
    return buffer;
}

}  // namespace

Notifications& Notifications::install(World& world, std::unique_ptr<Notifications> service) {
    return world.services().provide<Notifications>(std::move(service));
}

Notifications* Notifications::find(World& world) {
    return world.services().find<Notifications>();
}

Notifications::Notifications(World& world) : world_(world), batch_(randomBatch()) {
    if (const Prefs* prefs = storeOf(world)) {
        int dropped = 0;
        pending_ = notify_detail::readRecord(prefs->getString(kPendingKey, ""), dropped);
        if (dropped > 0) {
            log::warn("notifications:: " + std::to_string(dropped) +
                      " damaged lines of the pending record dropped");
            // Makes the next flush rewrite the record without the damaged lines.
            dirty_ = true;
        }
    }
    hook_ = world.addHook(FramePhase::EndOfFrame, [this](float) { flush(); });
}

Notifications::~Notifications() {
    // The hook captures this object, so it must not outlive it; the flush then saves changes made
    // since the last end of frame.
    world_.removeHook(hook_);
    flush();
}

void Notifications::flush() {
    if (!dirty_) return;
    dirty_ = false;
    if (Prefs* prefs = storeOf(world_)) {
        prefs->setString(kPendingKey, notify_detail::writeRecord(pending_));
    }
}

std::string Notifications::nextId() {
    // Ids from earlier runs can still be pending, and a bare counter could repeat them; the random
    // batch keeps runs apart. With the serial at 7, the next id is the batch, a dash and 8.
    return batch_ + "-" + std::to_string(++serial_);
}

void Notifications::initialise(bool cancelPending) {
    if (!cancelPending) return;
    std::vector<std::string> ids;
    ids.reserve(pending_.size());
    for (const PendingNotification& p : pending_)
        ids.push_back(p.id);
    if (!ids.empty()) withdraw(ids);
    log::debug("notifications:: cancelled " + std::to_string(ids.size()));
    trace::emit("notification",
                {{"action", "cancel"}, {"count", static_cast<std::int64_t>(ids.size())}});
    // Tested before the clear below empties the list: an already empty one causes no write of its
    // own, while an earlier unsaved change stays marked.
    dirty_ = dirty_ || !pending_.empty();
    pending_.clear();
    sent_.clear();
}

void Notifications::send(const LocalNotification& notification) {
    const std::string id = nextId();
    // Fractional hours, so a delay of 90 minutes is traced as 1.5.
    const auto hours = std::chrono::duration<double, std::ratio<3600>>(notification.delay).count();
    trace::emit("notification", {{"action", "send"},
                                 {"id", id},
                                 {"title", notification.title},
                                 {"text", notification.text},
                                 {"hours", hours},
                                 {"data", notification.data}});
    sent_.push_back(notification);
    // Only a successful schedule enters the pending list; the trace and sent_ also hold failed
    // attempts.
    if (!schedule(id, notification)) {
        log::warn("notifications:: could not schedule \"" + notification.text + "\"");
        return;
    }
    pending_.push_back({id, Clock::nowIn(world_) + notification.delay, notification.data});
    dirty_ = true;
}

void Notifications::openedWith(std::string_view id) {
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const PendingNotification& p) { return p.id == id; });
    if (found == pending_.end()) {
        log::warn("notifications:: opened from \"" + std::string(id) +
                  "\", which is not one of ours (or was used already); nothing opened");
        return;
    }
    // Copied out before the erase below, which invalidates the iterator.
    openedFrom_ = found->data;
    // A new opening can be claimed even when the previous one already was.
    openingClaimed_ = false;
    pending_.erase(found);
    dirty_ = true;
    flush();  // an opening is used once, even if this run ends at once
    log::info("notifications:: opened from \"" + openedFrom_ + "\"");
    trace::emit("notification",
                {{"action", "opened"}, {"id", std::string(id)}, {"data", openedFrom_}});
}

bool Notifications::claimOpening() {
    // Gives true once per opening; one whose data is empty counts as no opening.
    if (openedFrom_.empty() || openingClaimed_) return false;
    openingClaimed_ = true;
    return true;
}

}  // namespace engine
