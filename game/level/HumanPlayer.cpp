/*
 * Turns the table of traits into HumanTraits, then plays them out as a phase machine driven by the
 * caller's clock. A call to noticed starts a reaction wait; update moves on by at most one phase
 * per call, through flick, correction, aim and hold. Meanwhile aimOffset tells where the view is
 * meant to point, and readyToFire opens once the hold has lasted. After a shot, fired returns to
 * the correction. The random draws share one generator, so the order of calls decides what a given
 * seed yields.
 */
#include "game/level/HumanPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include <glm/geometric.hpp>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"

namespace game {
namespace {

struct TraitField {
    const char* name;
    float HumanTraits::*member;
    bool share;  // at most 1
};

// Both the check for unknown names and the reading loop run over this table. A trait without a row
// here is rejected as unknown when the text names it, and otherwise keeps its default.
constexpr TraitField kFields[] = {
    {"reactionSeconds", &HumanTraits::reactionSeconds, false},
    {"reactionSpreadSeconds", &HumanTraits::reactionSpreadSeconds, false},
    {"correctionSeconds", &HumanTraits::correctionSeconds, false},
    {"dragPixelsPerSecond", &HumanTraits::dragPixelsPerSecond, false},
    {"turnDegreesPerSecond", &HumanTraits::turnDegreesPerSecond, false},
    {"overshootShare", &HumanTraits::overshootShare, true},
    {"overshootSpread", &HumanTraits::overshootSpread, true},
    {"aimErrorPixels", &HumanTraits::aimErrorPixels, false},
    {"aimErrorPixelsPerMetre", &HumanTraits::aimErrorPixelsPerMetre, false},
    {"trackingLagSeconds", &HumanTraits::trackingLagSeconds, false},
    {"settleSeconds", &HumanTraits::settleSeconds, false},
    {"zoomDistance", &HumanTraits::zoomDistance, false},
    {"secondChanceShare", &HumanTraits::secondChanceShare, true},
    {"offerDecisionSeconds", &HumanTraits::offerDecisionSeconds, false},
    {"screenHeightPixels", &HumanTraits::screenHeightPixels, false},
};

// A reaction is never quicker than this (anticipation aside, no one answers a cue faster) nor
// slower than this, however the draw falls; seconds.
constexpr float kFastestReaction = 0.15f;
constexpr float kSlowestReaction = 0.6f;
// A flick that has not arrived in this long (the view at its limit) is given up and corrected.
constexpr float kLongestFlick = 1.5f;

}  // namespace

std::optional<HumanTraits> parseHumanTraits(std::string_view json, std::string& error) {
    engine::JsonDoc doc;
    if (!doc.parse(json, error)) return std::nullopt;
    const engine::Json root = doc.root();
    if (!root.isObject()) {
        error = "the table is not an object";
        return std::nullopt;
    }
    // Runs before the values are read, so a misspelled trait is reported by the name written
    // rather than as a missing one.
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string_view key = root.at(i).key();
        const bool known = std::any_of(std::begin(kFields), std::end(kFields),
                                       [&](const TraitField& f) { return key == f.name; });
        if (!known) {
            error = "unknown trait '" + std::string(key) + "'";
            return std::nullopt;
        }
    }
    HumanTraits traits;
    for (const TraitField& f : kFields) {
        const engine::Json entry = root.find(f.name);
        const engine::Json value = entry && entry.isObject() ? entry.find("value") : engine::Json();
        const engine::Json why = entry && entry.isObject() ? entry.find("why") : engine::Json();
        if (!value || !value.isNumber() || !why || !why.isString() || why.asString().empty()) {
            error = std::string(f.name) + ": needs {\"value\": number, \"why\": text}";
            return std::nullopt;
        }
        const double v = value.asNumber();
        // Written as a negated comparison so that NaN fails too. The bounds also serve the draws
        // below: a normal distribution needs a spread above zero, and a Bernoulli one a chance of
        // at most 1.
        if (!(v > 0.0) || (f.share && v > 1.0) || v > 1e6) {
            error = std::string(f.name) + ": " + std::to_string(v) +
                    (f.share ? " is not a share above 0, at most 1" : " is not positive");
            return std::nullopt;
        }
        traits.*f.member = static_cast<float>(v);
    }
    return traits;
}

std::optional<HumanTraits> readHumanTraits(const std::string& path, std::string& error) {
    std::string text;
    std::string readError;
    if (!engine::readTextFile(path, text, readError)) {
        error = path + ": " + readError;
        return std::nullopt;
    }
    std::optional<HumanTraits> traits = parseHumanTraits(text, error);
    if (!traits) error = path + ": " + error;
    return traits;
}

HumanPlayer::HumanPlayer(const HumanTraits& traits, std::uint64_t seed)
    : traits_(traits), random_(seed) {}

void HumanPlayer::reseed(std::uint64_t seed) {
    random_.seed(seed);
    // With the wait at zero, the next update at time zero or later goes straight to the flick
    // unless noticed sets a new wait first.
    phase_ = Phase::Reacting;
    until_ = 0.0f;
}

float HumanPlayer::reaction() {
    std::normal_distribution<float> draw(traits_.reactionSeconds, traits_.reactionSpreadSeconds);
    // The distribution is built anew for each draw, so no value it may keep back outlives a
    // reseed. With a mean of 0.25 and a spread of 0.04, a draw of 0.12 comes out as 0.15.
    return std::clamp(draw(random_), kFastestReaction, kSlowestReaction);
}

void HumanPlayer::noticed(float now, glm::vec2 turn) {
    phase_ = Phase::Reacting;
    until_ = now + reaction();
    std::normal_distribution<float> share(traits_.overshootShare, traits_.overshootSpread);
    // A turn of 30 degrees with a drawn share of 0.12 aims 3.6 degrees too far. A negative draw
    // counts as zero, so the flick is never meant to fall short.
    overshoot_ = turn * std::max(0.0f, share(random_));
    errorDrawn_ = false;
}

void HumanPlayer::drawAimError(float degreesPerPixel, float distance, float speedDegrees) {
    // A still bottle near by is missed by the finger's own error; a far one looks smaller and is
    // centred less well; a moving one is aimed where it was a moment ago.
    const float speedPixels = speedDegrees / std::max(degreesPerPixel, 1e-4f);
    // With the default traits, a bottle 8 m away moving at 10 degrees a second, seen at 0.05
    // degrees per pixel, moves 200 pixels a second: 3 + 2 + 12 gives a spread of 17 pixels.
    const float spread = traits_.aimErrorPixels + traits_.aimErrorPixelsPerMetre * distance +
                         traits_.trackingLagSeconds * speedPixels;
    std::normal_distribution<float> draw(0.0f, spread);
    errorPixels_ = {draw(random_), draw(random_)};
    errorDrawn_ = true;
}

glm::vec2 HumanPlayer::aimOffset(float degreesPerPixel, float distance, float speedDegrees) {
    switch (phase_) {
        case Phase::Reacting:
        case Phase::Flicking:
        case Phase::Correcting:
            return overshoot_;
        case Phase::Aiming:
        case Phase::Holding:
            break;
    }
    // One error serves until the flag is cleared; drawing every frame would make the aim jitter.
    // It is kept in pixels and scaled on each call, so a finer view scale shrinks its angle.
    if (!errorDrawn_) drawAimError(degreesPerPixel, distance, speedDegrees);
    return errorPixels_ * degreesPerPixel;
}

bool HumanPlayer::update(float now, bool onTarget) {
    switch (phase_) {
        case Phase::Reacting:
            if (now < until_) return false;
            phase_ = Phase::Flicking;
            until_ = now + kLongestFlick;
            return true;
        case Phase::Flicking:
            // The target here is the overshot point, not the bottle. Running out of time leads to
            // the same correction as arriving.
            if (onTarget || now >= until_) {
                phase_ = Phase::Correcting;
                until_ = now + traits_.correctionSeconds;
                return false;
            }
            return true;
        case Phase::Correcting:
            if (now < until_) return false;
            phase_ = Phase::Aiming;
            // Each correction ends with a fresh error, including the one after a shot.
            errorDrawn_ = false;
            return true;
        case Phase::Aiming:
            if (onTarget) {
                phase_ = Phase::Holding;
                heldSince_ = now;
            }
            return true;
        case Phase::Holding:
            // Slipping off keeps the drawn error but loses the hold: heldSince_ is set again on
            // the next entry, so only an unbroken hold counts.
            if (!onTarget) phase_ = Phase::Aiming;
            return true;
    }
    return true;
}

bool HumanPlayer::readyToFire(float now) const {
    return phase_ == Phase::Holding && now - heldSince_ >= traits_.settleSeconds;
}

void HumanPlayer::fired(float now) {
    phase_ = Phase::Correcting;
    until_ = now + traits_.correctionSeconds;
    // Without this the view would swing back to the flick's overshot point after each shot.
    overshoot_ = glm::vec2(0.0f);
}

bool HumanPlayer::takesSecondChance() {
    std::bernoulli_distribution take(traits_.secondChanceShare);
    // Each call advances the shared generator, so an extra one shifts the draws that follow.
    return take(random_);
}

}  // namespace game
