// What the transports (the desktop's and the browser's) share: which addresses may be fetched,
// how addresses combine, and the service's place in the world.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"

namespace engine {

namespace {

// Longest address fetched, in bytes; configuration and picture addresses are far shorter.
constexpr std::size_t kMaxAddressBytes = 2000;

bool hasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// Why `address` may not be fetched under `limits` in `mode`, or null when it may.
const char* refusal(std::string_view address, const DownloadLimits& limits, NetMode mode) {
    if (address.empty()) return "an empty address";
    if (address.size() > kMaxAddressBytes) return "an over-long address";
    if (hasControl(address)) return "an address with a control character";
    const std::string scheme = schemeOf(address);
    if (scheme == "file") return limits.allowFile ? nullptr : "a file address from outside";
    if (scheme != "http" && scheme != "https") return "an address that is not http or https";
    if (mode == NetMode::LocalOnly) return "a network address in a run without the network";
    return nullptr;
}

}  // namespace

std::shared_ptr<Download> Net::newDownload(std::string_view address,
                                           const DownloadLimits& limits) const {
    auto download = std::make_shared<Download>();
    download->address_ = std::string(address);
    download->maxBytes_ = limits.maxBytes;
    if (const char* why = refusal(address, limits, mode_)) {
        download->error_ = std::string("refused ") + why;
        download->done_ = true;
        log::warn("net:: " + download->error_);
    }
    return download;
}

Net& Net::install(World& world, NetMode mode) {
    return world.services().provide(std::make_unique<Net>(world, mode));
}

Net* Net::find(World& world) {
    return world.services().find<Net>();
}

bool Net::reachable() const {
    if (probe_) return probe_();
    // A run without the network plays as a connected phone would: nothing is fetched anyway.
    if (mode_ == NetMode::LocalOnly) return true;
    return interfaceReachable();
}

std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        const bool ok = std::isalpha(c) != 0 ||
                        (i > 0 && (std::isdigit(c) != 0 || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::string resolveAddress(std::string_view base, std::string_view relative) {
    if (!schemeOf(relative).empty()) return std::string(relative);
    // Only plain paths below the base's folder: no root, no host, no way up out of it.
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return {};
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return {};
        start = end + 1;
    }
    const std::size_t cut = base.find_last_of('/');
    if (cut == std::string_view::npos) return {};
    return std::string(base.substr(0, cut + 1)) + std::string(relative);
}

}  // namespace engine
