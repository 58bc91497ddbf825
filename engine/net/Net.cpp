#include "engine/net/Net.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <list>
#include <mutex>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Bytes taken in over all transfers in one step: what arrived between two frames on a fast
// link can be megabytes, and copying them all would make that frame late. The rest waits in
// curl for the next step (3.75 MiB/s at 60 frames a second: a picture of a few hundred KiB
// arrives within a few frames).
constexpr std::size_t kStepBudgetBytes = std::size_t{64} << 10;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct Net::Transfers {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<Download> download;
        char error[CURL_ERROR_SIZE] = {};
        std::chrono::steady_clock::duration stall{};
        std::chrono::steady_clock::time_point lastByte;  // or the start
        bool paused = false;                             // for the step budget
        bool canPause = true;  // curl cannot pause a file:// transfer: it reads it all at once
        Transfers* owner = nullptr;
    };
    CURLM* multi = nullptr;
    std::size_t budget = kStepBudgetBytes;  // left in this step
    std::list<Transfer> live;               // stable addresses: curl holds pointers into them

    // A receive buffer of a few steps' budget: a fast sender cannot queue megabytes that the
    // system would then move while this thread reads.
    static int socketOptions(void*, curl_socket_t socket, curlsocktype purpose) {
        if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKOPT_OK;
        const int bytes = static_cast<int>(4 * kStepBudgetBytes);
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        return CURL_SOCKOPT_OK;
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        Download* d = t->download.get();
        const std::size_t n = size * count;
        Transfers& all = *t->owner;
        // Over budget: curl keeps the bytes and hands them over again once resumed. A piece
        // larger than a whole budget is still taken as the step's first.
        if (t->canPause && n > all.budget && all.budget < kStepBudgetBytes) {
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        all.budget -= std::min(n, all.budget);
        t->lastByte = std::chrono::steady_clock::now();
        if (d->body_.empty()) {
            // One allocation for an announced length (within the limit): growing a picture by
            // doubling would copy megabytes inside some frame's step. (An empty string still
            // has a small inline capacity, so the first write is the test, not capacity 0.)
            curl_off_t announced = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            if (announced > 0) {
                d->body_.reserve(std::min(static_cast<std::size_t>(announced), d->maxBytes_));
            }
        }
        // Counted here, not trusted from a length header: a body without one is bounded too.
        if (n > d->maxBytes_ - d->body_.size()) {
            d->overLimit_ = true;
            return 0;  // curl stops the transfer with a write error
        }
        d->body_.append(data, n);
        return n;
    }
};

Net::Net(World& world, NetMode mode)
    : world_(world), mode_(mode), transfers_(std::make_unique<Transfers>()) {
    initCurlOnce();
    transfers_->multi = curl_multi_init();
    hook_ = world_.addHook(FramePhase::Input, [this](float) { step(); });
}

Net::~Net() {
    world_.removeHook(hook_);
    for (Transfers::Transfer& t : transfers_->live) {
        curl_multi_remove_handle(transfers_->multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.download->error_ = "stopped with the game";
        t.download->done_ = true;
    }
    transfers_->live.clear();
    curl_multi_cleanup(transfers_->multi);
}

std::shared_ptr<Download> Net::fetch(std::string_view address, const DownloadLimits& limits) {
    std::shared_ptr<Download> download = newDownload(address, limits);
    if (download->isDone()) return download;
    Transfers::Transfer& t = transfers_->live.emplace_back();
    t.download = download;
    t.owner = transfers_.get();
    t.easy = curl_easy_init();
    CURL* e = t.easy;
    const std::string scheme = schemeOf(address);
    t.canPause = scheme != "file";
    const long stall = std::max(1L, std::lround(limits.stallSeconds));
    t.stall = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(limits.stallSeconds));
    t.lastByte = std::chrono::steady_clock::now();
    curl_easy_setopt(e, CURLOPT_URL, download->address_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme == "file" ? "file" : "http,https");
    // A redirect keeps the scheme it started with: never from the web to a file, nor down
    // from https to http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfers::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &Transfers::socketOptions);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, stall);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "BottleRange");
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_multi_add_handle(transfers_->multi, e);
    log::debug("net:: fetching " + download->address_);
    return download;
}

void Net::step() {
    if (transfers_->live.empty()) return;
    transfers_->budget = kStepBudgetBytes;
    for (Transfers::Transfer& t : transfers_->live) {
        if (!t.paused) continue;
        t.paused = false;
        curl_easy_pause(t.easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(transfers_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(transfers_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        const CURLcode result = msg->data.result;
        void* priv = nullptr;
        curl_easy_getinfo(e, CURLINFO_PRIVATE, &priv);
        auto* t = static_cast<Transfers::Transfer*>(priv);
        Download& d = *t->download;
        if (d.overLimit_) {
            d.error_ =
                "the body is larger than the " + std::to_string(d.maxBytes_) + " bytes allowed";
        } else if (result != CURLE_OK) {
            d.error_ = t->error[0] != '\0' ? t->error : curl_easy_strerror(result);
        }
        d.done_ = true;
        if (d.error_.empty()) {
            log::debug("net:: fetched " + d.address_ + " (" + std::to_string(d.body_.size()) +
                       " bytes)");
        } else {
            log::info("net:: " + d.address_ + " failed: " + d.error_);
        }
        curl_multi_remove_handle(transfers_->multi, e);
        curl_easy_cleanup(e);
        transfers_->live.remove_if([t](const Transfers::Transfer& x) { return &x == t; });
    }
    // A server that has stopped sending cannot hold its caller: curl's own speed check averages
    // over seconds, so a few early bytes would keep a dead connection alive.
    const auto now = std::chrono::steady_clock::now();
    transfers_->live.remove_if([&](Transfers::Transfer& t) {
        if (t.paused || now - t.lastByte < t.stall) return false;  // paused: bytes wait
        Download& d = *t.download;
        d.error_ =
            "no byte arrived for " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.stall).count()) +
            " s";
        d.done_ = true;
        log::info("net:: " + d.address_ + " failed: " + d.error_);
        curl_multi_remove_handle(transfers_->multi, t.easy);
        curl_easy_cleanup(t.easy);
        return true;
    });
}

std::size_t Net::inFlight() const {
    return transfers_->live.size();
}

bool interfaceReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
        if (i->ifa_addr == nullptr) continue;
        const unsigned flags = i->ifa_flags;
        const int family = i->ifa_addr->sa_family;
        found = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                (flags & IFF_LOOPBACK) == 0 && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace engine
