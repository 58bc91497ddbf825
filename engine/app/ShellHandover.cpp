// The desktop's part of SystemShell: addresses go to the desktop's handler program, shares to the
// clipboard.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/app/SystemShell.h"
#include "engine/core/Utf8.h"
#include "engine/log/Log.h"

extern char** environ;

namespace engine {

bool SystemShell::handOver(const std::string& address) {
    if (startHandler(address)) return true;
    log::warn("shell:: the address handler " + addressHandler_ + " did not start (" +
              std::strerror(errno) + "); not opened: " + utf8::printable(address));
    return false;
}

bool SystemShell::startHandler(const std::string& address) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#ifdef __GLIBC_PREREQ
#if __GLIBC_PREREQ(2, 34)
    // The handler may start a browser that outlives the game: it must not inherit the store's
    // files and locks.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
#endif
    std::string program = addressHandler_;
    std::string argument = address;
    // No shell in between: the address is one argument, whatever it holds.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return false;
    }
    handlers_.push_back({pid, address});
    return true;
}

void SystemShell::reapHandlers() {
    std::erase_if(handlers_, [](const Handler& h) {
        int status = 0;
        const pid_t done = waitpid(h.pid, &status, WNOHANG);
        if (done == 0) return false;  // still running
        if (done == h.pid && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log::warn("shell:: the address handler failed (exit status " +
                      std::to_string(WEXITSTATUS(status)) + ") for " + utf8::printable(h.address));
        } else if (done == h.pid && WIFSIGNALED(status)) {
            log::warn("shell:: the address handler was killed (signal " +
                      std::to_string(WTERMSIG(status)) + ") for " + utf8::printable(h.address));
        }
        return true;
    });
}

void SystemShell::shareOnDevice(const std::string& /*subject*/, const std::string& text) {
    // A desktop has no share sheet; the clipboard is where a player would paste it from.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log::warn(std::string("shell:: the clipboard refused the share: ") + SDL_GetError());
    }
}

}  // namespace engine
