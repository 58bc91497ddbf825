#include "game/screens/LevelComplete_Tween.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"
#include "game/state/DigitString.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

constexpr float kPopTime = 0.8f;
constexpr float kFirstPopDelay = 1.0f;
constexpr float kPopDelayStep = 0.25f;

}  // namespace

void LevelComplete_Tween::describe(engine::TypeBuilder<LevelComplete_Tween>& t) {
    t.field("Stars", &LevelComplete_Tween::Stars);
    t.method("Check_Stars", &LevelComplete_Tween::Check_Stars);
}

void LevelComplete_Tween::onCreate() {
    Instance = handle<LevelComplete_Tween>();
}

void LevelComplete_Tween::onEnable() {
    Check_Stars();
    // At once rather than at start: the page may be shown (built up by its entrance) in the
    // very frame that enables us, and a star must not show at full size for that frame.
    hideStarsToPop();
}

void LevelComplete_Tween::hideStarsToPop() {
    // Without tweens nothing would grow them back, so the earned stars keep their size.
    const bool popping = engine::Tweens::find(world()) != nullptr;
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        engine::Image* star = Stars[i].get();
        if (star == nullptr) continue;
        if (popping || static_cast<int>(i) >= earnedStars) {
            star->gameObject().transform().setLocalScale(glm::vec3(0.0f));
        }
    }
}

int LevelComplete_Tween::rating(int limitSeconds, float secondsLeft) {
    // The seconds the clock showed, which rounds up: "00:20" of 40 s is half the time left.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    // With a limit of 40, 19.2 s left counts as 20 and gives 3, while 19.0 s gives 2. An odd limit
    // of 45 halves to 22, so 22 s left is enough for 3. A negative time is clamped to 0 first.
    return left < limitSeconds / 2 ? 2 : 3;
}

void LevelComplete_Tween::Check_Stars() {
    const int level = GameEnumsManager::currentLevelNumber;
    tempstars = prefstore::getString(StaticVariables::LevelStarsNew, "");
    const int slot = level - 1;
    // Level 1 uses slot 0. An empty or too short string ends the rating here, with earnedStars
    // unchanged at its initial 0, so onStart hides the whole row.
    if (slot < 0 || static_cast<std::size_t>(slot) >= tempstars.size()) {
        engine::log::info("LevelComplete_Tween:: no star slot for level " + std::to_string(level));
        return;
    }
    const int limit = GameManager::timeLimitAtEnd;
    if (limit <= 0) {
        engine::log::warn("LevelComplete_Tween:: no level time handed over; level " +
                          std::to_string(level) + " is not rated");
        return;
    }
    earnedStars = rating(limit, GameManager::timeLeftAtEnd);
    engine::log::info("LevelComplete_Tween:: level " + std::to_string(level) + " earns " +
                      std::to_string(earnedStars) + " stars");
    // A stray character counts as no rating and is overwritten.
    const int best = std::max(digits::starsAt(tempstars, slot), earnedStars);
    tempstars = digits::withStars(tempstars, slot, best);
    prefstore::setString(StaticVariables::LevelStarsNew, tempstars);

    engine::Tweens* tweens = engine::Tweens::find(world());
    if (tweens == nullptr) return;
    // The rating is capped by the number of images, so a row authored with fewer stars is not
    // indexed past its end.
    const int shown = std::min(earnedStars, static_cast<int>(Stars.size()));
    for (int i = 0; i < shown; ++i) {
        engine::Image* star = Stars[static_cast<std::size_t>(i)].get();
        if (star == nullptr) continue;
        engine::TweenParams params;
        params.time = kPopTime;
        // The stars start at 1.0, 1.25 and 1.5 s. Each takes 0.8 s, so neighbours overlap and a
        // full row is finished after 2.3 s.
        params.delay = kFirstPopDelay + kPopDelayStep * static_cast<float>(i);
        params.ease = engine::Ease::EaseOutElastic;
        tweens->scaleTo(star->gameObject(), engine::Axes(glm::vec3(1.0f)), params);
    }
}

}  // namespace game
