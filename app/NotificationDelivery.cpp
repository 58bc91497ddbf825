/*
 * Chooses how reminders are scheduled or recorded, and runs the short-lived process that shows
 * one. The systemd service is given this same executable with --deliver-notification as its
 * command; that run reaches deliverNotification, which shows the message through notify-send,
 * waits for the player's answer and, if it is the open action, turns itself into the game. The
 * --prefs choice travels through both steps, so the opened game uses the same store.
 */
#include "app/NotificationDelivery.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/Product.h"
#include "engine/log/Log.h"
#include "engine/notify/Notifications.h"
#include "engine/notify/SystemdNotifications.h"

extern char** environ;

namespace app {

namespace {

constexpr const char* kUnitPrefix = "bottle-range-reminder-";
constexpr const char* kOpenAction = "default";

// The path comes from Linux's /proc link; readlink adds no terminator, so its count sets the
// length. Empty when the link cannot be read.
std::string ownExecutable() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

std::vector<std::string> prefsArguments(const std::optional<std::string>& prefs) {
    if (!prefs) return {};
    // The timer runs from another folder; a relative path would name another store.
    std::error_code ec;
    // For example, "saves/p.db" given in /tmp/a becomes "/tmp/a/saves/p.db". If that fails, the
    // path is passed on as it was given.
    const std::filesystem::path absolute = std::filesystem::absolute(*prefs, ec);
    return {"--prefs", ec ? *prefs : absolute.string()};
}

// Runs notify-send and returns what it printed: the action the player chose, if any.
std::optional<std::string> showAndWait(const Options::Delivery& d, std::ostream& err) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        err << "bottle-range: no pipe for notify-send: " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    // --wait keeps notify-send running until the notification is closed, and "--" makes a title
    // that starts with a dash count as text.
    std::vector<std::string> argv = {"notify-send",
                                     "--app-name=" + std::string(kProductName),
                                     std::string("--action=") + kOpenAction + "=Open",
                                     "--wait",
                                     "--",
                                     d.title,
                                     d.text};
    // These pointers reach into the strings of `argv`, which must stay unchanged until the spawn;
    // the list ends with a null.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end first; only then are both
    // original descriptors closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own write end open, the read loop below would never see the end of
    // the output.
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        err << "bottle-range: notify-send did not start: " << std::strerror(error) << "\n";
        return std::nullopt;
    }
    std::string out;
    std::array<char, 256> buffer{};
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    // Collects the finished child so it does not stay a zombie, trying again when a signal
    // interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // "default\n" becomes "default", so the caller can compare it with kOpenAction.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace

std::unique_ptr<engine::Notifications> makeNotifications(engine::World& world, bool desktop,
                                                         const std::optional<std::string>& prefs) {
    if (desktop && engine::SystemdNotifications::available()) {
        const std::string self = ownExecutable();
        // Without its own path there is no command for a timer to start, so reminders fall through
        // to being recorded.
        if (!self.empty()) {
            engine::DesktopNotifyConfig config;
            config.unitPrefix = kUnitPrefix;
            config.deliver = {self, "--deliver-notification"};
            config.deliverTail = prefsArguments(prefs);
            return std::make_unique<engine::SystemdNotifications>(world, std::move(config));
        }
    }
    if (desktop) {
        engine::log::info("notifications:: no user service manager; reminders are only recorded");
    }
    return std::make_unique<engine::RecordingNotifications>(world);
}

int deliverNotification(const Options& options, std::ostream& err) {
    const Options::Delivery& d = *options.deliverNotification;
    const std::optional<std::string> action = showAndWait(d, err);
    // No value means notify-send could not be run; an empty string means it ran and no action was
    // chosen.
    if (!action) return 2;
    if (*action != kOpenAction) return 0;  // dismissed, or it timed out
    std::string self = ownExecutable();
    std::vector<std::string> argv = {self, "--from-notification", d.id};
    for (std::string& a : prefsArguments(options.prefs))
        argv.push_back(std::move(a));
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    // On success this call does not return, as the game replaces this process; the lines below run
    // only on failure.
    execv(self.c_str(), args.data());
    err << "bottle-range: could not start the game: " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace app
