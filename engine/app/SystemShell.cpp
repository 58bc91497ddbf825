/*
 * Checks web addresses and hands them to a separate handler program, and puts shared text on the
 * clipboard; with the recording backend both are only logged, traced and kept. openAddress()
 * collects finished handlers, checks the address, starts the handler and only then records the
 * request, so a refused or failed address leaves the last one in place. A started handler stays
 * listed until a later openAddress() or the destructor finds it finished, which is also when its
 * failure gets logged.
 */
#include "engine/app/SystemShell.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

// POSIX leaves this declaration to the program; startHandler() passes it on so that the handler
// gets the game's own environment.
extern char** environ;

namespace engine {

namespace {

bool isWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

// Why `address` may not be handed over, or null when it may.
const char* refusal(std::string_view address) {
    // Counts code points while `i` counts bytes, so 2000 two-byte characters pass although they
    // fill 4000 bytes. The limit is tested only while bytes remain: exactly 2000 characters pass,
    // and a 2001st is refused.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < address.size(); ++characters) {
        if (characters == SystemShell::kMaxAddressCharacters) return "an over-long address";
        const utf8::Decoded d = utf8::decode(address, i);
        if (!d.valid) return "an address that is not valid UTF-8";
        if (utf8::isControl(d.codePoint)) return "an address with a control character";
        i += d.length;
    }
    if (!isWebAddress(address)) return "a non-web address";
    return nullptr;
}

}  // namespace

SystemShell& SystemShell::install(World& world, ShellBackend backend) {
    return world.services().provide(std::make_unique<SystemShell>(backend));
}

SystemShell* SystemShell::find(World& world) {
    return world.services().find<SystemShell>();
}

SystemShell::~SystemShell() {
    // Handlers still running are left to finish on their own; the system collects them.
    reapHandlers();
}

bool SystemShell::openAddress(std::string_view address) {
    reapHandlers();
    if (const char* why = refusal(address)) {
        log::warn(std::string("shell:: refusing to open ") + why + ": " + utf8::printable(address));
        return false;
    }
    const std::string wanted(address);
    if (backend_ == ShellBackend::Desktop && !startHandler(wanted)) {
        log::warn("shell:: the address handler " + addressHandler_ + " did not start (" +
                  std::strerror(errno) + "); not opened: " + utf8::printable(wanted));
        return false;
    }
    lastOpened_ = wanted;
    log::info("shell:: open " + utf8::printable(lastOpened_));
    trace::emit("shell", {{"action", "open"}, {"address", lastOpened_}});
    return true;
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
    // argv takes writable char pointers, so both strings are copied; the copies must live until
    // the spawn call returns.
    std::string program = addressHandler_;
    std::string argument = address;
    // No shell in between: the address is one argument, whatever it holds.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // posix_spawnp returns its error code instead of setting errno. It is stored after the
        // cleanup call, which could otherwise disturb it, and openAddress() reads it for the log.
        errno = error;
        return false;
    }
    handlers_.push_back({pid, address});
    return true;
}

void SystemShell::reapHandlers() {
    std::erase_if(handlers_, [](const Handler& h) {
        int status = 0;
        // WNOHANG keeps this from blocking the frame: 0 means still running, and the entry stays.
        // Any other result drops the entry, including -1, where there is no status to report.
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

void SystemShell::shareText(std::string_view subject, std::string_view text) {
    // Recorded and traced before the clipboard is tried, so the share counts as made even when the
    // clipboard refuses it.
    lastShared_ = std::string(text);
    log::info("shell:: share \"" + utf8::printable(subject) +
              "\": " + utf8::printable(lastShared_));
    trace::emit("shell",
                {{"action", "share"}, {"subject", std::string(subject)}, {"text", lastShared_}});
    // A desktop has no share sheet; the clipboard is where a player would paste it from.
    if (backend_ == ShellBackend::Desktop && SDL_SetClipboardText(lastShared_.c_str()) != 0) {
        log::warn(std::string("shell:: the clipboard refused the share: ") + SDL_GetError());
    }
}

}  // namespace engine
