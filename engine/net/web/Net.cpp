// The browser's transport: emscripten's fetch (XMLHttpRequest underneath) for http and https,
// and the page's own file system for file addresses. The browser follows redirects and verifies
// TLS itself, and a page served over https cannot fetch http (mixed content), which keeps the
// desktop's rule of never stepping down from https. Callbacks arrive from the browser's event
// loop between frames; step() is where a finished transfer becomes a done download, as on the
// desktop.
#include "engine/net/Net.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The path of a file address: "file:///a/b" and "file:/a/b" are "/a/b".
std::string filePath(std::string_view address) {
    std::string_view rest = address.substr(std::strlen("file:"));
    if (rest.substr(0, 2) == "//") rest.remove_prefix(2);
    return std::string(rest);
}

// Reads at most `limit` + 1 bytes, so that an over-long file is told from one that fits.
bool readLimited(const std::string& path, std::size_t limit, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char chunk[16 << 10];
    while (out.size() <= limit && in.read(chunk, sizeof chunk).gcount() > 0)
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace

struct Net::Transfers {
    struct Transfer {
        emscripten_fetch_t* fetch = nullptr;  // null for a file address, read at once
        std::shared_ptr<Download> download;
        Clock::duration stall{};
        Clock::time_point lastByte;  // or the start
        bool finished = false;       // the browser is done with it; step() publishes it
        std::string error;
    };
    std::list<Transfer> live;  // stable addresses: the fetches hold pointers into them

    static Transfer& of(emscripten_fetch_t* f) { return *static_cast<Transfer*>(f->userData); }

    static void onSuccess(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        Download& d = *t.download;
        const auto n = static_cast<std::size_t>(f->numBytes);
        if (n > d.maxBytes_) {
            d.overLimit_ = true;
        } else {
            d.body_.assign(f->data, n);
        }
        t.finished = true;
    }

    static void onError(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        if (t.finished) return;
        t.error = f->status == 0 ? std::string("the browser could not fetch it")
                                 : "HTTP " + std::to_string(f->status) + " " + f->statusText;
        t.finished = true;
    }

    // Counted as it arrives, not trusted from a length header alone: the body is cut off
    // (in step(), never from inside the browser's callback) once it passes the limit.
    static void onProgress(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        t.lastByte = Clock::now();
        const std::uint64_t loaded = f->dataOffset + f->numBytes;
        const std::uint64_t limit = t.download->maxBytes_;
        if (loaded > limit || f->totalBytes > limit) t.download->overLimit_ = true;
    }

    // Ends `t`'s fetch if it is still running (the browser then reports it through onError).
    static void close(Transfer& t) {
        if (t.fetch == nullptr) return;
        emscripten_fetch_t* f = t.fetch;
        t.fetch = nullptr;
        emscripten_fetch_close(f);
    }
};

Net::Net(World& world, NetMode mode)
    : world_(world), mode_(mode), transfers_(std::make_unique<Transfers>()) {
    hook_ = world_.addHook(FramePhase::Input, [this](float) { step(); });
}

Net::~Net() {
    world_.removeHook(hook_);
    for (Transfers::Transfer& t : transfers_->live) {
        Transfers::close(t);
        t.download->error_ = "stopped with the game";
        t.download->done_ = true;
    }
    transfers_->live.clear();
}

std::shared_ptr<Download> Net::fetch(std::string_view address, const DownloadLimits& limits) {
    std::shared_ptr<Download> download = newDownload(address, limits);
    if (download->isDone()) return download;
    Transfers::Transfer& t = transfers_->live.emplace_back();
    t.download = download;
    t.stall = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(limits.stallSeconds));
    t.lastByte = Clock::now();
    if (schemeOf(address) == "file") {
        const std::string path = filePath(address);
        if (!readLimited(path, download->maxBytes_, download->body_)) {
            t.error = "cannot read " + path;
        } else if (download->body_.size() > download->maxBytes_) {
            download->overLimit_ = true;
        }
        t.finished = true;
        return download;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = &t;
    attr.onsuccess = &Transfers::onSuccess;
    attr.onerror = &Transfers::onError;
    attr.onprogress = &Transfers::onProgress;
    t.fetch = emscripten_fetch(&attr, download->address_.c_str());
    log::debug("net:: fetching " + download->address_);
    return download;
}

void Net::step() {
    const auto now = Clock::now();
    transfers_->live.remove_if([&](Transfers::Transfer& t) {
        Download& d = *t.download;
        const bool stalled = !t.finished && now - t.lastByte >= t.stall;
        if (!t.finished && !d.overLimit_ && !stalled) return false;
        Transfers::close(t);
        if (d.overLimit_) {
            d.error_ =
                "the body is larger than the " + std::to_string(d.maxBytes_) + " bytes allowed";
        } else if (stalled) {
            d.error_ =
                "no byte arrived for " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.stall).count()) +
                " s";
        } else {
            d.error_ = t.error;
        }
        d.done_ = true;
        if (d.error_.empty()) {
            log::debug("net:: fetched " + d.address_ + " (" + std::to_string(d.body_.size()) +
                       " bytes)");
        } else {
            log::info("net:: " + d.address_ + " failed: " + d.error_);
        }
        return true;
    });
}

std::size_t Net::inFlight() const {
    return transfers_->live.size();
}

// The browser's own idea of being online (navigator.onLine); outside a browser, offline. The
// body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, brNavigatorOnline, (), {
    return (typeof navigator !== 'undefined' && navigator.onLine) ? 1 : 0;
});
// clang-format on

bool interfaceReachable() {
    return brNavigatorOnline() != 0;
}

}  // namespace engine
