#pragma once
// Shared by the advert tests: a journal of the answers the facade gave, and the "advert" trace
// events emitted while a recorder lives.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/core/World.h"
#include "tests/support/TraceEvents.h"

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

// The "advert" events emitted while it lives, each as its fields ("action=\"request\" id=1").
class AdvertTrace {
public:
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const test_support::TraceEvent& e : events_.take())
            out.push_back(e.fields());
        return out;
    }

private:
    test_support::TraceEvents events_{"advert"};
};

}  // namespace ads_test
