// Whether the desktop can show reminders while the game is closed: the user's service manager.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/notify/SystemdNotifications.h"

namespace engine {

namespace {

// Tries each PATH entry in turn for an executable file. With "/usr/bin::/bin" the empty middle
// entry is skipped, not read as the current directory.
bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        // The last entry has no colon. Adding 1 to npos would wrap to 0 and search the same text
        // for ever.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

bool SystemdNotifications::available() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    const std::string dir(runtime);
    // Scheduling runs systemd-run and withdrawing runs systemctl, so both must be found; either
    // socket is enough.
    return onPath("systemd-run") && onPath("systemctl") &&
           (exists(dir + "/systemd/private") || exists(dir + "/bus"));
}

}  // namespace engine
