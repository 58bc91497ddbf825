#pragma once
// Shared by the advert tests: a journal of the answers the facade gave, and the "advert" trace
// events emitted while a recorder lives.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/Ads.h"
#include "engine/core/World.h"
#include "engine/log/Trace.h"

namespace ads_test {

// Every answer as "name:true", "name:false" (rewarded) or "name:closed", with the frame it
// arrived in.
struct Answers {
    struct Entry {
        std::string what;
        std::int64_t frame;
    };
    std::vector<Entry> entries;

    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.what);
        return out;
    }

    engine::Ads::RewardedDone rewarded(engine::World& world, std::string name) {
        return [this, &world, name](bool completed) {
            entries.push_back({name + (completed ? ":true" : ":false"), world.currentFrame()});
        };
    }
    engine::Ads::InterstitialClosed closed(engine::World& world, std::string name) {
        return [this, &world, name] {
            entries.push_back({name + ":closed", world.currentFrame()});
        };
    }
};

// The "advert" events emitted while it lives, as parsed JSON objects without the frame.
class AdvertTrace {
public:
    AdvertTrace() {
        sink_ = engine::trace::addSink([this](std::string_view line) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] != "advert") return;
            j.erase("event");
            j.erase("frame");
            events_.push_back(std::move(j));
        });
    }
    ~AdvertTrace() { engine::trace::removeSink(sink_); }
    AdvertTrace(const AdvertTrace&) = delete;
    AdvertTrace& operator=(const AdvertTrace&) = delete;

    std::vector<nlohmann::json> take() { return std::exchange(events_, {}); }

private:
    int sink_;
    std::vector<nlohmann::json> events_;
};

}  // namespace ads_test
