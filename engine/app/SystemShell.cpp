/*
 * Vets, logs and traces requests to open an address or share a text, and passes them to the
 * device's half only for the Desktop backend. An address must get through refusal() and then
 * handOver() before it is recorded as opened. A share has no such check and is recorded first.
 * Handlers started earlier are collected on the next openAddress() or at destruction.
 */
#include "engine/app/SystemShell.h"

#include "engine/app/Toasts.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace engine {

namespace {

bool isWebAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

// Why `address` may not be handed over, or null when it may.
const char* refusal(std::string_view address) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < address.size(); ++characters) {
        // Counts code points, not bytes, and tests before decoding: 2000 characters pass, and a
        // 2001st is refused.
        if (characters == SystemShell::kMaxAddressCharacters) return "an over-long address";
        const utf8::Decoded d = utf8::decode(address, i);
        if (!d.valid) return "an address that is not valid UTF-8";
        if (utf8::isControl(d.codePoint)) return "an address with a control character";
        i += d.length;
    }
    // An empty address skips the loop and is refused here.
    if (!isWebAddress(address)) return "a non-web address";
    return nullptr;
}

}  // namespace

SystemShell& SystemShell::install(World& world, ShellBackend backend) {
    SystemShell& shell = world.services().provide(std::make_unique<SystemShell>(backend));
    // The world outlives its services.
    shell.toast_ = [&world](std::string_view text) {
        // Looked up on each call, so toasts installed after the shell still work.
        if (Toasts* toasts = Toasts::find(world)) toasts->show(text);
    };
    return shell;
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
    // A failed start returns before lastOpened_ changes, so that keeps the previous address and no
    // event is traced.
    if (backend_ == ShellBackend::Desktop && !handOver(wanted)) return false;
    lastOpened_ = wanted;
    log::info("shell:: open " + utf8::printable(lastOpened_));
    trace::emit("shell", {{"action", "open"}, {"address", lastOpened_}});
    return true;
}

void SystemShell::shareText(std::string_view subject, std::string_view text) {
    lastShared_ = std::string(text);
    log::info("shell:: share \"" + utf8::printable(subject) +
              "\": " + utf8::printable(lastShared_));
    trace::emit("shell",
                {{"action", "share"}, {"subject", std::string(subject)}, {"text", lastShared_}});
    // Reports nothing back: lastShared_ holds the text even if the device refused it.
    if (backend_ == ShellBackend::Desktop) shareOnDevice(std::string(subject), lastShared_);
}

}  // namespace engine
