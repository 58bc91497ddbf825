/*
 * Serves adverts through queues, so that a game's callback runs from the Input hook,
 * onFrameStart(), and not inside the call that asked. Headless, a request goes from waiting_
 * straight to answer(). With cards it goes from waiting_ to shown_ in openNext(), stays there
 * while advanceShown(), pressShown() and backShown() drive the card, and moves to answers_ in
 * closeIfDone() for the hook to deliver. Consent is separate from the queues and is looked up
 * afresh at each query.
 */
#include "engine/ads/HouseAds.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/ads/RewardedAnswer.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/WordSource.h"

namespace engine {

namespace {

constexpr std::string_view kConsentKey = "adsConsent";

void traceAdvert(std::string_view action, AdKind kind, std::int64_t id) {
    trace::emit(
        "advert",
        {{"action", std::string(action)}, {"kind", std::string(adKindName(kind))}, {"id", id}});
}

}  // namespace

HouseAds& HouseAds::install(World& world, AdPresentation presentation) {
    // The cast below relies on provide() returning the very object handed to it.
    Ads& ads = world.services().provide<Ads>(std::make_unique<HouseAds>(world, presentation));
    return static_cast<HouseAds&>(ads);
}

HouseAds::HouseAds(World& world, AdPresentation presentation)
    : world_(world), presentation_(presentation) {
    hook_ = world_.addHook(FramePhase::Input, [this](float) { onFrameStart(); });
}

HouseAds::~HouseAds() {
    // The hook's lambda holds `this`; left registered, it would call into a destroyed object.
    world_.removeHook(hook_);
    // The game that asked is going away with the world: nobody is left to answer.
    if (const std::size_t n = pendingCount(); n > 0)
        log::debug("ads: " + std::to_string(n) + " advert request(s) dropped unanswered");
}

void HouseAds::initialize() {
    if (initialized_) return;
    initialized_ = true;
    log::info(presentation_ == AdPresentation::Card
                  ? "ads: house adverts ready (shown as cards)"
                  : "ads: house adverts ready (answered headless)");
    trace::emit("advert", {{"action", std::string("initialize")}});
}

// Three outcomes: granted, refused, or nullopt for "not asked yet". Once the world has a Prefs
// service, memoryConsent_ is no longer consulted.
std::optional<bool> HouseAds::storedConsent() const {
    const Prefs* prefs = world_.services().find<Prefs>();
    if (prefs == nullptr) return memoryConsent_;
    if (!prefs->hasKey(kConsentKey)) return std::nullopt;
    const std::string value = prefs->getString(kConsentKey);
    if (value == "true") return true;
    if (value == "false") return false;
    // Read often; one line per value found is enough.
    if (value != foreignConsentLogged_) {
        log::warn("ads: the stored consent \"" + value +
                  "\" is neither \"true\" nor \"false\"; asking again");
        // Only the latest such value is remembered, so a different one is logged again.
        foreignConsentLogged_ = value;
    }
    return std::nullopt;
}

bool HouseAds::consentRecorded() const {
    return storedConsent().has_value();
}

bool HouseAds::consentGranted() const {
    // No answer counts as a refusal here; consentRecorded() tells the two apart.
    return storedConsent().value_or(false);
}

void HouseAds::recordConsent(bool granted) {
    if (Prefs* prefs = world_.services().find<Prefs>()) {
        // These two words must stay the ones storedConsent() compares with, or the player would be
        // asked again.
        prefs->setString(kConsentKey, granted ? "true" : "false");
    } else {
        memoryConsent_ = granted;
    }
    log::info(std::string("ads: consent ") + (granted ? "granted" : "refused"));
    trace::emit("advert", {{"action", std::string("consent")}, {"granted", granted}});
}

void HouseAds::showInterstitial(InterstitialClosed closed) {
    Request r;
    r.kind = AdKind::Interstitial;
    r.closed = std::move(closed);
    ++interstitialsAsked_;
    request(std::move(r));
}

void HouseAds::showRewardedVideo(RewardedDone done) {
    Request r;
    r.kind = AdKind::Rewarded;
    r.done = std::move(done);
    ++rewardedAsked_;
    request(std::move(r));
}

void HouseAds::request(Request r) {
    if (!initialized_ && !warnedEarly_) {
        // A network would refuse; ours needs none, so the advert is served all the same.
        log::warn("ads: an advert was asked for before initialize(); serving it anyway");
        warnedEarly_ = true;
    }
    r.id = nextId_++;
    // The headless path compares this stamp with the current frame to hold a request back until a
    // later one.
    r.frame = world_.currentFrame();
    traceAdvert("request", r.kind, r.id);
    // Queued even when a card can open at once, because openNext() takes the front. Say B waits
    // while A's callback, the last answer due, asks for C: nothing is shown and answers_ is empty,
    // so B opens and C stays behind it.
    waiting_.push_back(std::move(r));
    // A card goes up at once unless another one's answer has still to arrive: the game gets a
    // frame with that answer before the next card covers it.
    if (presentation_ == AdPresentation::Card && !shown_ && answers_.empty()) openNext();
}

std::size_t HouseAds::pendingCount() const {
    return waiting_.size() + answers_.size() + (shown_ ? 1 : 0);
}

bool HouseAds::headlessCompleted() const {
    const auto* answers = world_.services().find<HeadlessAdAnswers>();
    const RewardedAnswer a = answers != nullptr ? answers->rewarded : RewardedAnswer::Complete;
    if (a == RewardedAnswer::Fail) log::info("ads: no video to show (no fill)");
    // Close and Fail both count as not completed; they differ only in the log line above.
    return a == RewardedAnswer::Complete;
}

void HouseAds::onFrameStart() {
    if (presentation_ == AdPresentation::Headless) {
        // Only requests of earlier frames: one asked for by a callback below waits a frame.
        const std::int64_t frame = world_.currentFrame();
        // Frame stamps rise along the queue, so checking the front is enough. A request stamped 7
        // is answered once the frame reads 8; one made by its callback is stamped 8, fails 8 < 8
        // and stays.
        while (!waiting_.empty() && waiting_.front().frame < frame) {
            // Taken off the queue before its callback runs, since the callback may push to
            // waiting_ and should not find this request still pending.
            Request r = std::move(waiting_.front());
            waiting_.pop_front();
            const bool completed = r.kind == AdKind::Rewarded && headlessCompleted();
            answer(std::move(r), completed);
        }
        return;
    }
    // Answers go out before the next card opens, so the game hears of one advert before another
    // covers it.
    while (!answers_.empty()) {
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        answer(std::move(a.request), a.completed);
    }
    // A callback above may have opened a card already through request(), hence the test of shown_.
    if (!shown_ && !waiting_.empty()) openNext();
}

void HouseAds::setContent(std::vector<AdPoster> posters, AdWords words) {
    // postersShown_ carries on across a change of posters; the modulo in openNext() fits it to the
    // new list. A card already up keeps its own copies.
    posters_ = std::move(posters);
    words_ = std::move(words);
}

void HouseAds::openNext() {
    // Needs a waiting request and no card up: emplacing over an open card would lose its request
    // unanswered.
    Request r = std::move(waiting_.front());
    waiting_.pop_front();
    const AdKind kind = r.kind;
    AdPoster poster;
    if (kind == AdKind::Interstitial && !posters_.empty()) {
        // With three posters the fourth interstitial takes 3 % 3 = 0, the first again. The
        // emptiness test above also keeps the modulo from dividing by zero.
        poster = posters_[postersShown_++ % posters_.size()];
    }
    // A card speaks the language in effect when it opens.
    AdWords words = words_;
    if (auto* source = world_.services().find<WordSource>()) {
        const auto translate = [source](std::string& text, const std::string& word) {
            // A text without a word to look up stays as given. Only the card's copies change, so
            // the next card can be translated into another language.
            if (!word.empty()) text = source->text(word);
        };
        translate(poster.tagline, poster.taglineWord);
        translate(words.button, words.buttonWord);
        translate(words.tag, words.tagWord);
        translate(words.countdown, words.countdownWord);
    }
    shown_.emplace(Shown{std::move(r), AdCard(kind, std::move(poster), std::move(words))});
    log::info("ads: showing " + std::string(adKindName(kind)) + " " +
              std::to_string(shown_->request.id));
}

void HouseAds::advanceShown(float realSeconds) {
    if (!shown_) return;
    shown_->card.advance(realSeconds);
    closeIfDone();
}

void HouseAds::pressShown(glm::vec2 pixel, glm::ivec2 screenSize) {
    if (!shown_) return;
    shown_->card.press(pixel, screenSize);
    closeIfDone();
}

void HouseAds::backShown() {
    if (!shown_) return;
    shown_->card.back();
    closeIfDone();
}

void HouseAds::drawShown(glm::ivec2 screenSize, Overlay& out) const {
    if (shown_) shown_->card.draw(screenSize, out);
}

void HouseAds::closeIfDone() {
    // Callers have checked that shown_ is set.
    if (!shown_->card.isClosed()) return;
    // Answered from the next frame's start, never from inside the frame loop's input or draw.
    answers_.push_back({std::move(shown_->request), shown_->card.completed()});
    // Comes last: the request is moved out of shown_ and completed() read from its card just
    // above.
    shown_.reset();
}

// Taking the request by value keeps its callback alive until the call returns. `completed` matters
// to rewarded videos only, and an empty callback is skipped.
void HouseAds::answer(Request r, bool completed) {
    if (r.kind == AdKind::Rewarded) {
        trace::emit("advert", {{"action", std::string("answer")},
                               {"kind", std::string(adKindName(r.kind))},
                               {"id", r.id},
                               {"completed", completed}});
        if (r.done) r.done(completed);
    } else {
        traceAdvert("answer", r.kind, r.id);
        if (r.closed) r.closed();
    }
}

}  // namespace engine
