#pragma once
// Local reminders the device shows while the game is not running: scheduled with a delay from
// now, withdrawn together, and one of them may be what the player tapped to open the game.
//
// Every notification this game schedules gets an id and is recorded in the preference store
// (under kPendingKey), so that a cancel withdraws exactly our own and nothing else, even after
// the game was closed and started again, and so that an opening names a notification we sent:
// the desktop starts the game with that id (`--from-notification ID`), and its data is the
// opened-from answer. An id that is not in the record opens nothing, so a command line cannot
// make up an opening.
//
// Requests are traced as "notification" events (action "send", "cancel" or "opened").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock/Clock.h"

namespace engine {

class Prefs;
class World;

struct LocalNotification {
    std::string title;
    std::string text;
    Ticks delay{0};  // from now
    std::string smallIcon;
    std::string largeIcon;
    std::string data;  // handed back when the player opens the game from it
};

// What the record keeps of a scheduled notification.
struct PendingNotification {
    std::string id;
    Instant due{};
    std::string data;
};

class Notifications {
public:
    static constexpr std::string_view kPendingKey = "LocalNotificationsPending";

    static Notifications& install(World& world, std::unique_ptr<Notifications> service);
    static Notifications* find(World& world);

    // Uses the world's store and clock; records are written at the end of the frame.
    explicit Notifications(World& world);
    virtual ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // With `cancelPending`, every recorded notification is withdrawn and the record emptied.
    void initialise(bool cancelPending);
    void send(const LocalNotification& notification);

    // The game was started from the notification `id`: its data becomes the opened-from answer
    // and it leaves the record (it has been shown). Unknown ids are logged and open nothing.
    void openedWith(std::string_view id);
    // The data of the notification that opened the game, empty when it was opened otherwise.
    const std::string& openedFrom() const { return openedFrom_; }
    // True the first time it is asked after an opening, so what an opening grants is granted
    // once however often it is asked for.
    bool claimOpening();

    // What the game has sent since the last cancel, in order (scripts and tests look here).
    const std::vector<LocalNotification>& sent() const { return sent_; }
    // The record as it stands (written through at the end of each frame).
    std::vector<PendingNotification> pending() const { return pending_; }

    // Writes the record now if it changed.
    void flush();

protected:
    // Hands one notification to the system; false when it could not be scheduled.
    virtual bool schedule(const std::string& id, const LocalNotification& notification) = 0;
    // Withdraws the notifications of these ids (some may have been shown or be gone).
    virtual void withdraw(const std::vector<std::string>& ids) = 0;

    World& world() { return world_; }

private:
    std::string nextId();

    World& world_;
    int hook_ = 0;
    std::vector<PendingNotification> pending_;
    bool dirty_ = false;
    std::vector<LocalNotification> sent_;
    std::string batch_;  // random, so ids of separate runs never meet
    std::uint64_t serial_ = 0;
    std::string openedFrom_;
    bool openingClaimed_ = false;
};

// Headless runs, tests and machines without a user session: notifications are only recorded
// and traced; none is ever shown.
class RecordingNotifications final : public Notifications {
public:
    using Notifications::Notifications;

protected:
    bool schedule(const std::string&, const LocalNotification&) override { return true; }
    void withdraw(const std::vector<std::string>&) override {}
};

}  // namespace engine
