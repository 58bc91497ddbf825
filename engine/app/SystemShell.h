#pragma once
// What a phone's system does for an app beyond its own screen: open an address in the browser or
// store, and hand a plain-text share to the share sheet. Requests are handed over and not
// followed up; a failure is logged, never reported back. Each request is traced as a "shell"
// event with its `action` ("open" or "share") and what it carried.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

enum class ShellBackend {
    Recording,  // headless runs and tests: requests are logged, traced and kept
    Desktop,    // the desktop's URL handler; a share copies its text to the clipboard
};

class SystemShell {
public:
    // Installs the shell in `world`.
    static SystemShell& install(World& world, ShellBackend backend);
    // The shell of `world`, or null when none was installed.
    static SystemShell* find(World& world);

    explicit SystemShell(ShellBackend backend) : backend_(backend) {}

    // Only http and https addresses are handed over: an address from outside must not be able
    // to start a program or open a local file.
    bool openAddress(std::string_view address);
    void shareText(std::string_view subject, std::string_view text);

    // The last request of each kind, for tests and scripts.
    const std::string& lastOpened() const { return lastOpened_; }
    const std::string& lastShared() const { return lastShared_; }

private:
    ShellBackend backend_;
    std::string lastOpened_;
    std::string lastShared_;
};

}  // namespace engine
