#pragma once
// Easing curves of tweens, numbered as scene files and game code store them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
    Punch = 32,
};

inline constexpr int kEaseCount = 33;

// The eased progress at t, clamped to [0, 1]. Every curve maps 0 to 0 and 1 to 1 exactly, so a
// tween lands on its target; back, elastic and spring overshoot in between. Punch is the
// exception: it swings out to 1 early, rings down and is back at 0 when t reaches 1.
float ease(Ease curve, float t);

// Curves by name ("easeOutExpo", "linear"; any case) or by number (0 to 32).
std::optional<Ease> easeFromName(std::string_view name);
std::optional<Ease> easeFromNumber(int number);
std::string_view easeName(Ease curve);

}  // namespace engine
