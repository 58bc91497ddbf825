#pragma once
// Downloads of small documents and pictures, driven from the main loop one step per frame (the
// Input phase), with no thread of ours: a routine starts a fetch and waits for it with
// `co_await waitFor(download)`.
//
// Every fetch is bounded: a body longer than its limit is cut off and fails, a connection that
// delivers no byte for `stallSeconds` fails, redirects are followed at most kMaxRedirects times
// and never to another scheme, TLS peers and host names are always verified. Only http and https
// are fetched, and file only where the caller allows it (the configured addresses, never an
// address that came from a download). Headless runs (NetMode::LocalOnly) never touch the network:
// only file addresses are fetched and the rest fail at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"

namespace engine {

class World;

enum class NetMode {
    Network,    // the desktop game: http, https (and file where allowed)
    LocalOnly,  // headless runs and scripts: file only
};

struct DownloadLimits {
    std::size_t maxBytes = std::size_t{256} << 10;  // the body, counted as it arrives
    double stallSeconds = 30.0;  // a connection delivering nothing this long fails
    bool allowFile = false;      // file addresses, for addresses the game itself configured
};

class Download : public AsyncOperation {
public:
    float progress() const override { return done_ ? 1.0f : 0.0f; }
    bool isDone() const override { return done_; }
    // Empty on success; once done, a failure says why in one line.
    const std::string& error() const { return error_; }
    bool ok() const { return done_ && error_.empty(); }
    // The body; on a failure whatever had arrived (a cut-off body is never used as a whole one).
    const std::string& body() const { return body_; }
    const std::string& address() const { return address_; }

private:
    friend class Net;
    std::string address_;
    std::string body_;
    std::string error_;
    std::size_t maxBytes_ = 0;
    bool overLimit_ = false;
    bool done_ = false;
};

class Net {
public:
    static constexpr int kMaxRedirects = 5;

    // Installs the service in `world`; it steps its transfers in every frame's Input phase.
    static Net& install(World& world, NetMode mode);
    // The service of `world`, or null when none was installed.
    static Net* find(World& world);

    Net(World& world, NetMode mode);
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // Starts fetching `address`. The download is done at once when the address is refused.
    std::shared_ptr<Download> fetch(std::string_view address, const DownloadLimits& limits = {});
    // Moves every transfer on as far as it can without waiting, and finishes the ones that
    // ended. The frame hook calls it; benchmarks and tests may too.
    void step();
    std::size_t inFlight() const;

    // Whether the device reports a network it could reach the internet through (an interface
    // that is up, not loopback, with an address). Reachability only, not a real connection.
    bool reachable() const;
    // Replaces the reachability probe (tests fake a device on- or offline).
    void setReachabilityProbe(std::function<bool()> probe) { probe_ = std::move(probe); }

    NetMode mode() const { return mode_; }

private:
    struct Transfers;
    // A new download of `address` for either transport; already done, refused and logged, when
    // the address may not be fetched under `limits` in this mode.
    std::shared_ptr<Download> newDownload(std::string_view address,
                                          const DownloadLimits& limits) const;

    World& world_;
    NetMode mode_;
    int hook_ = 0;
    std::unique_ptr<Transfers> transfers_;
    std::function<bool()> probe_;
};

// The platform's reachability: some interface is up, not loopback, and has an IPv4 or IPv6
// address.
bool interfaceReachable();

// `relative` resolved against `base` when it has no scheme of its own ("pictures/a.png" against
// "https://example.org/config/" is "https://example.org/config/pictures/a.png"); an address with
// a scheme is returned as it is.
std::string resolveAddress(std::string_view base, std::string_view relative);
// The scheme of `address` in lower case ("https"), or empty when it has none.
std::string schemeOf(std::string_view address);

}  // namespace engine
