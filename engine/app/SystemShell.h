#pragma once
// What a phone's system does for an app beyond its own screen: open an address in the browser or
// store, and hand a plain-text share to the share sheet. Requests are handed over and not
// followed up past the handler's start; a failure is logged. Each request handed over is traced
// as a "shell" event with its `action` ("open" or "share") and what it carried. Addresses and
// shares may come from outside (the remote configuration), so log lines spell their controls as
// escapes.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;

enum class ShellBackend {
    Recording,  // headless runs and tests: requests are logged, traced and kept
    Desktop,    // the device's own: on the desktop its URL handler, and a share copies its text
                // to the clipboard; in a page a new tab, and the share sheet where the browser
                // has one (else the clipboard and a toast)
};

class SystemShell {
public:
    // Installs the shell in `world`.
    static SystemShell& install(World& world, ShellBackend backend);
    // The shell of `world`, or null when none was installed.
    static SystemShell* find(World& world);

    // Longest address handed over, in characters; store and web links are far shorter.
    static constexpr std::size_t kMaxAddressCharacters = 2000;
    // The desktop program addresses are handed to, as its one argument.
    static constexpr const char* kDesktopAddressHandler = "xdg-open";

    explicit SystemShell(ShellBackend backend, std::string addressHandler = kDesktopAddressHandler)
        : backend_(backend), addressHandler_(std::move(addressHandler)) {}
    // The toast shown when a share went to the clipboard instead of a share sheet.
    static constexpr const char* kCopiedToast = "Copied to the clipboard";
    ~SystemShell();
    SystemShell(const SystemShell&) = delete;
    SystemShell& operator=(const SystemShell&) = delete;

    // Only http and https addresses of well-formed UTF-8 without control characters, at most
    // kMaxAddressCharacters long, are handed over: an address from outside must not be able to
    // start a program, open a local file or smuggle extra lines to the handler or the log.
    // True when the address was handed over: recorded, or (Desktop) its handler started.
    bool openAddress(std::string_view address);
    void shareText(std::string_view subject, std::string_view text);

    // The last request of each kind, for tests and scripts.
    const std::string& lastOpened() const { return lastOpened_; }
    const std::string& lastShared() const { return lastShared_; }

private:
    // The device's part of a request, in ShellHandover.cpp (web/ShellHandover.cpp in a page):
    // hands a checked address over, false (and logged) when it could not be.
    bool handOver(const std::string& address);
    // Hands the share on, once logged and traced.
    void shareOnDevice(const std::string& subject, const std::string& text);

    // Starts the handler without a shell; false (and errno set) when it could not start.
    bool startHandler(const std::string& address);
    // Collects the handlers that have finished, so none lingers as a zombie.
    void reapHandlers();

    ShellBackend backend_;
    std::string addressHandler_;
    struct Handler {
        pid_t pid;
        std::string address;
    };
    std::vector<Handler> handlers_;  // started and not yet collected
    std::string lastOpened_;
    std::string lastShared_;
    // Shows a toast in the world the shell was installed in (nothing for a shell on its own).
    std::function<void(std::string_view)> toast_;
};

}  // namespace engine
