#include "engine/app/SystemShell.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace engine {

namespace {

bool isWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

SystemShell& SystemShell::install(World& world, ShellBackend backend) {
    return world.services().provide(std::make_unique<SystemShell>(backend));
}

SystemShell* SystemShell::find(World& world) {
    return world.services().find<SystemShell>();
}

bool SystemShell::openAddress(std::string_view address) {
    if (!isWebAddress(address)) {
        log::warn("shell:: refusing to open a non-web address: " + std::string(address));
        return false;
    }
    lastOpened_ = std::string(address);
    log::info("shell:: open " + lastOpened_);
    trace::emit("shell", {{"action", "open"}, {"address", lastOpened_}});
    if (backend_ == ShellBackend::Desktop && SDL_OpenURL(lastOpened_.c_str()) != 0) {
        log::warn(std::string("shell:: the desktop could not open the address: ") + SDL_GetError());
    }
    return true;
}

void SystemShell::shareText(std::string_view subject, std::string_view text) {
    lastShared_ = std::string(text);
    log::info("shell:: share \"" + std::string(subject) + "\": " + lastShared_);
    trace::emit("shell",
                {{"action", "share"}, {"subject", std::string(subject)}, {"text", lastShared_}});
    // A desktop has no share sheet; the clipboard is where a player would paste it from.
    if (backend_ == ShellBackend::Desktop && SDL_SetClipboardText(lastShared_.c_str()) != 0) {
        log::warn(std::string("shell:: the clipboard refused the share: ") + SDL_GetError());
    }
}

}  // namespace engine
