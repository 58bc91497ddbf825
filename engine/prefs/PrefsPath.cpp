/*
 * Picks the first usable base folder and joins the file name to it. This is text work only: no
 * folder is created or checked for existence.
 */
#include "engine/prefs/PrefsPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so `found` needs its own test. pw_dir
    // points into `buffer`, and the return copies it out in time.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return {};
}

std::string join(std::string base, std::string_view rest) {
    // "/home/a" and "/home/a/" join alike. An empty base gets no slash, which would make the path
    // absolute.
    if (!base.empty() && base.back() != '/') base.push_back('/');
    base.append(rest);
    return base;
}

}  // namespace

std::string defaultPrefsPath(std::string_view file) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return join(xdg, file);
    const std::string home = homeFolder();
    if (!home.empty()) return join(join(home, ".local/share"), file);
    return std::string(file);
}

}  // namespace engine
