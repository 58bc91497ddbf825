#pragma once
// The advertising facade this game ships with: no network can be reached, so every advert is
// one of our own ("house" adverts), and it behaves as a network seen by a player does.
//
// Two presentations:
// - Headless (tests, --headless scripts): nothing is shown. Every request is answered at the
//   start of the next frame, as the world's HeadlessAdAnswers says at that moment (Complete
//   when the service is missing): a rewarded video completes, is closed early or finds no fill
//   (both not completed); an interstitial is simply closed.
// - Card (windowed runs): a full-screen AdCard over the frozen game, driven by the frame loop
//   through Ads' *Shown calls. Requests made while a card is up wait and are shown one after
//   another, with one game frame between two cards, in which the first one's answer arrives.
//
// Either way answers are delivered by a frame hook at the start of a world step, so a callback
// runs where game code normally runs, and it may ask for another advert. Requests still
// pending when the facade goes (world teardown) are dropped without a call.
//
// Consent is the preference "adsConsent", "true" or "false", in the world's Prefs (in memory
// for the run when the world has none).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdCard.h"
#include "engine/ads/Ads.h"

namespace engine {

class World;

enum class AdPresentation { Headless, Card };

class HouseAds final : public Ads {
public:
    // Provides the facade as the Ads of `world`, replacing an earlier one.
    static HouseAds& install(World& world, AdPresentation presentation);

    HouseAds(World& world, AdPresentation presentation);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void initialize() override;
    bool isInitialized() const override { return initialized_; }

    bool consentRecorded() const override;
    void recordConsent(bool granted) override;
    bool consentGranted() const override;

    void showInterstitial(InterstitialClosed closed = {}) override;
    void showRewardedVideo(RewardedDone done) override;

    bool isShowing() const override { return shown_.has_value(); }
    void advanceShown(float realSeconds) override;
    void pressShown(glm::vec2 pixel, glm::ivec2 screenSize) override;
    void backShown() override;
    void drawShown(glm::ivec2 screenSize, Overlay& out) const override;

    // The posters interstitials show, in turn, and the words on every card.
    void setContent(std::vector<AdPoster> posters, AdWords words);

    AdPresentation presentation() const { return presentation_; }
    // The card on screen, or null.
    const AdCard* shownCard() const { return shown_ ? &shown_->card : nullptr; }
    // Requests asked for and not answered yet, the one on screen included.
    std::size_t pendingCount() const;
    // Adverts of `kind` asked for since the facade was installed.
    std::size_t requested(AdKind kind) const {
        return kind == AdKind::Interstitial ? interstitialsAsked_ : rewardedAsked_;
    }

private:
    struct Request {
        std::int64_t id = 0;
        AdKind kind = AdKind::Interstitial;
        InterstitialClosed closed;
        RewardedDone done;
        std::int64_t frame = 0;  // the world frame it was asked for in
    };
    struct Shown {
        Request request;
        AdCard card;
    };
    struct Answer {
        Request request;
        bool completed = false;
    };

    void request(Request r);
    void onFrameStart();
    void openNext();
    void closeIfDone();
    void answer(Request r, bool completed);
    bool headlessCompleted() const;
    // The stored answer; nullopt when none (or an unreadable one) is stored.
    std::optional<bool> storedConsent() const;

    World& world_;  // owns this service
    AdPresentation presentation_;
    int hook_ = 0;
    std::deque<Request> waiting_;  // not yet answered (headless) or not yet shown (card)
    std::optional<Shown> shown_;
    std::deque<Answer> answers_;  // closed cards, answered at the next frame start
    std::int64_t nextId_ = 1;
    std::size_t interstitialsAsked_ = 0;
    std::size_t rewardedAsked_ = 0;
    std::vector<AdPoster> posters_;
    AdWords words_;
    std::size_t postersShown_ = 0;
    bool initialized_ = false;
    bool warnedEarly_ = false;
    std::optional<bool> memoryConsent_;  // without a Prefs service
    mutable std::string foreignConsentLogged_;
};

}  // namespace engine
