/*
 * Turns each reminder into a systemd-run command and each cancel into a single systemctl stop,
 * both launched by start() without waiting for them to finish. Their process ids gather in
 * helpers_ until collect() reaps them: without blocking before a new schedule, blocking before a
 * cancel and on destruction. A helper's exit status is therefore seen only later, as a log
 * warning, so true from schedule() means the helper was launched, not that the timer exists.
 */
#include "engine/notify/SystemdNotifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

SystemdNotifications::SystemdNotifications(World& world, DesktopNotifyConfig config)
    : Notifications(world), config_(std::move(config)) {}

SystemdNotifications::~SystemdNotifications() {
    // Blocks until the remaining helpers exit, so their failures are still logged before the
    // process ids are lost.
    collect(true);
}

// The service manager starts the delivery command, so it does not inherit the game's environment.
// Unset variables are left out; one set to nothing is passed as "NAME=".
std::vector<std::string> SystemdNotifications::passedEnvironment() {
    std::vector<std::string> out;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                             "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "HOME", "TZ", "LANG"}) {
        const char* value = std::getenv(name);
        // A value with a line break would not survive the trip; the desktop does without it.
        if (value == nullptr || std::strpbrk(value, "\n\r") != nullptr) continue;
        out.push_back(std::string("--setenv=") + name + "=" + value);
    }
    return out;
}

bool SystemdNotifications::schedule(const std::string& id, const LocalNotification& n) {
    collect(false);
    // Whole seconds, cut toward zero and at least 1: a delay of 2.9 s gives "2s", while 0.4 s or a
    // negative one gives "1s".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(n.delay).count();
    std::vector<std::string> argv = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + config_.unitPrefix + id,
        "--on-active=" + std::to_string(seconds < 1 ? 1 : seconds) + "s",
        "--timer-property=AccuracySec=1s"};
    for (std::string& e : passedEnvironment())
        argv.push_back(std::move(e));
    argv.emplace_back("--");
    argv.insert(argv.end(), config_.deliver.begin(), config_.deliver.end());
    argv.push_back(id);
    argv.push_back(n.title);
    argv.push_back(n.text);
    argv.insert(argv.end(), config_.deliverTail.begin(), config_.deliverTail.end());
    return start(std::move(argv));
}

void SystemdNotifications::withdraw(const std::vector<std::string>& ids) {
    // Timers still being set up must exist before they can be stopped.
    collect(true);
    std::vector<std::string> argv = {"systemctl", "--user", "--quiet", "stop", "--"};
    for (const std::string& id : ids) {
        argv.push_back(config_.unitPrefix + id + ".timer");
        // A reminder on show is withdrawn too.
        argv.push_back(config_.unitPrefix + id + ".service");
    }
    if (!start(std::move(argv))) log::warn("notifications:: could not start systemctl to cancel");
}

bool SystemdNotifications::start(std::vector<std::string> argv) {
    // These pointers lead into argv's strings, so argv must stay unchanged until the spawn
    // returns. The closing null marks the end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing of the helpers' chatter on the game's output; the store's files stay ours.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
#ifdef __GLIBC_PREREQ
#if __GLIBC_PREREQ(2, 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
#endif
    pid_t pid = 0;
    // The error number is the return value, not errno, and pid is only meaningful when it is 0.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        log::warn(std::string("notifications:: ") + args[0] +
                  " did not start: " + std::strerror(error));
        return false;
    }
    helpers_.push_back(pid);
    return true;
}

void SystemdNotifications::collect(bool wait) {
    std::erase_if(helpers_, [wait](pid_t pid) {
        int status = 0;
        pid_t done = 0;
        do {
            // Without `wait`, 0 means the helper is still running and keeps its entry; its pid or
            // an error other than EINTR drops it.
            done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) return false;
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log::warn("notifications:: a helper failed with exit status " +
                      std::to_string(WEXITSTATUS(status)));
        }
        return true;
    });
}

}  // namespace engine
