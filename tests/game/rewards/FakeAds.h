#pragma once
// An advertising facade the test answers by hand, so it can hold answers back, answer out of
// order or answer twice as many requests as came in.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ads/Ads.h"

namespace rewards_test {

class FakeAds : public engine::Ads {
public:
    void initialize() override { initialized = true; }
    bool isInitialized() const override { return initialized; }
    bool consentRecorded() const override { return consent.has_value(); }
    void recordConsent(bool granted) override { consent = granted; }
    bool consentGranted() const override { return consent.value_or(false); }
    void showInterstitial(InterstitialClosed closed) override {
        interstitials.push_back(std::move(closed));
    }
    void showRewardedVideo(RewardedDone done) override { videos.push_back(std::move(done)); }
    bool isShowing() const override { return false; }

    // Answers the oldest open video request.
    void answer(bool completed) {
        RewardedDone done = std::move(videos.front());
        videos.erase(videos.begin());
        done(completed);
    }

    bool initialized = false;
    std::optional<bool> consent;
    std::vector<InterstitialClosed> interstitials;
    std::vector<RewardedDone> videos;
};

}  // namespace rewards_test
