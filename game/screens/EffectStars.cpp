/*
 * Runs an endless two-leg pulse over the stars. StarsStartt swells them and schedules ShowBig,
 * which settles them and schedules StarsStartt again, so each leg keeps the other going once
 * onStart has begun the chain. Both legs share eachStar, which staggers the row by index and skips
 * stars that no longer exist.
 */
#include "game/screens/EffectStars.h"

#include <cstddef>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

constexpr float kHalfPeriod = 2.0f;
constexpr float kSwellScale = 1.25f;
constexpr float kSwellTime = 0.35f;
constexpr float kSettleTime = 0.5f;

// Star 0 waits 0.1 s, star 1 0.4 s and star 2 0.7 s. A settle takes 0.5 s, so up to five stars
// (the last ends at 1.8 s) finish inside the 2 s half period; a sixth would still be moving when
// the next leg starts.
float delayOf(std::size_t i) {
    return 0.1f + 0.3f * static_cast<float>(i);
}

// Starts one leg on every star; a row in a world without tweens stands still.
template <class Leg>
void eachStar(EffectStars& row, Leg leg) {
    engine::Tweens* tweens = engine::Tweens::find(row.world());
    if (tweens == nullptr) {
        engine::log::debug("EffectStars:: no tweens in this world");
        return;
    }
    for (std::size_t i = 0; i < row.Stars.size(); ++i) {
        if (engine::GameObject* star = row.Stars[i].get()) leg(*tweens, *star, delayOf(i));
    }
}

}  // namespace

void EffectStars::describe(engine::TypeBuilder<EffectStars>& t) {
    t.field("Stars", &EffectStars::Stars);
    t.method("StarsStartt", &EffectStars::StarsStartt);
    t.method("ShowBig", &EffectStars::ShowBig);
}

void EffectStars::onStart() {
    StarsStartt();
}

void EffectStars::StarsStartt() {
    eachStar(*this, [](engine::Tweens& tweens, engine::GameObject& star, float delay) {
        // Every star is put back to its base size at once, before its delay, so each swell starts
        // from 1 whatever the last settle left.
        star.transform().setLocalScale(glm::vec3(1.0f));
        engine::TweenParams params;
        params.time = kSwellTime;
        params.delay = delay;
        params.ease = engine::Ease::EaseOutElastic;
        tweens.scaleTo(star, engine::Axes().withX(kSwellScale).withY(kSwellScale), params);
    });
    // The next leg is scheduled even when no star or tween service was found, so the cycle itself
    // does not stop.
    invoke("ShowBig", kHalfPeriod);
}

void EffectStars::ShowBig() {
    eachStar(*this, [](engine::Tweens& tweens, engine::GameObject& star, float delay) {
        engine::TweenParams params;
        params.time = kSettleTime;
        params.delay = delay;
        params.ease = engine::Ease::EaseInOutElastic;
        tweens.scaleTo(star, engine::Axes(glm::vec3(1.0f)), params);
    });
    invoke("StarsStartt", kHalfPeriod);
}

}  // namespace game
