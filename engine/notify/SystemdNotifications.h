#pragma once
// Notifications on a Linux desktop, shown even when the game is not running: each one is a
// transient timer of the user's service manager (systemd-run --user --on-active), which starts
// the game's own delivery command at the due time. The delivery command shows the notification
// and, when the player clicks it, starts the game with the notification's id.
//
// No shell is involved: titles, texts and ids go to the helpers as single arguments. The
// helpers run in the background and are collected as they finish; a cancel first waits for the
// schedules still being set up, so none of ours outlives it.

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/notify/Notifications.h"

namespace engine {

struct DesktopNotifyConfig {
    std::string unitPrefix;  // timer units are named unitPrefix + id
    // The delivery command: `deliver` ID TITLE TEXT `deliverTail`.
    std::vector<std::string> deliver;
    std::vector<std::string> deliverTail;
};

class SystemdNotifications final : public Notifications {
public:
    // True where the user's service manager can be reached: systemd-run on the PATH and the
    // manager's socket in XDG_RUNTIME_DIR.
    static bool available();

    SystemdNotifications(World& world, DesktopNotifyConfig config);
    ~SystemdNotifications() override;

    // The environment the delivery needs to reach the desktop, as systemd-run --setenv options.
    static std::vector<std::string> passedEnvironment();

protected:
    bool schedule(const std::string& id, const LocalNotification& notification) override;
    void withdraw(const std::vector<std::string>& ids) override;

private:
    bool start(std::vector<std::string> argv);
    // Collects the helpers that finished; with `wait`, waits for all of them.
    void collect(bool wait);

    DesktopNotifyConfig config_;
    std::vector<pid_t> helpers_;
};

}  // namespace engine
