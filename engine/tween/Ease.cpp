#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include <glm/gtx/easing.hpp>

namespace engine {
namespace {

constexpr std::array<std::string_view, kEaseCount> kNames{
    "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
    "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "punch"};

constexpr float kPi = 3.14159265358979f;

// A damped swing that settles on 1: about 12 % overshoot, then a small undershoot.
float spring(float t) {
    return 1.0f - (1.0f - t) * std::exp(-5.0f * t) * std::cos(3.0f * kPi * t);
}

// A decaying ring that starts and ends at rest. Scaled so the first swing reaches exactly 1; the
// peak of 2^(-10 t) sin(2 pi t / 0.3) lies where tan(2 pi t / 0.3) = 2 pi / (0.3 * 10 ln 2).
float punch(float t) {
    constexpr float kPeriod = 0.3f;
    constexpr float kOmega = 2.0f * kPi / kPeriod;
    static const float kScale = [] {
        const float peak = std::atan(kOmega / (10.0f * std::log(2.0f))) / kOmega;
        return 1.0f / (std::exp2(-10.0f * peak) * std::sin(kOmega * peak));
    }();
    return kScale * std::exp2(-10.0f * t) * std::sin(kOmega * t);
}

// The exponential curves are glm's formulas with exp2 for glm's pow(2, x), which costs twice as
// much; the default ease of every tween is one of them.
float expoIn(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
float expoOut(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}
float expoInOut(float t) {
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                    : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

// glm's in-out bounce starts at 0.5 rather than 0: its first half is not mirrored.
float bounceInOut(float t) {
    return t < 0.5f ? 0.5f * glm::bounceEaseIn(2.0f * t)
                    : 0.5f + 0.5f * glm::bounceEaseOut(2.0f * t - 1.0f);
}

float curve(Ease e, float t) {
    switch (e) {
        case Ease::EaseInQuad:
            return glm::quadraticEaseIn(t);
        case Ease::EaseOutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::EaseInOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::EaseInCubic:
            return glm::cubicEaseIn(t);
        case Ease::EaseOutCubic:
            return glm::cubicEaseOut(t);
        case Ease::EaseInOutCubic:
            return glm::cubicEaseInOut(t);
        case Ease::EaseInQuart:
            return glm::quarticEaseIn(t);
        case Ease::EaseOutQuart:
            return glm::quarticEaseOut(t);
        case Ease::EaseInOutQuart:
            return glm::quarticEaseInOut(t);
        case Ease::EaseInQuint:
            return glm::quinticEaseIn(t);
        case Ease::EaseOutQuint:
            return glm::quinticEaseOut(t);
        case Ease::EaseInOutQuint:
            return glm::quinticEaseInOut(t);
        case Ease::EaseInSine:
            return glm::sineEaseIn(t);
        case Ease::EaseOutSine:
            return glm::sineEaseOut(t);
        case Ease::EaseInOutSine:
            return glm::sineEaseInOut(t);
        case Ease::EaseInExpo:
            return expoIn(t);
        case Ease::EaseOutExpo:
            return expoOut(t);
        case Ease::EaseInOutExpo:
            return expoInOut(t);
        case Ease::EaseInCirc:
            return glm::circularEaseIn(t);
        case Ease::EaseOutCirc:
            return glm::circularEaseOut(t);
        case Ease::EaseInOutCirc:
            return glm::circularEaseInOut(t);
        case Ease::Linear:
            return t;
        case Ease::Spring:
            return spring(t);
        case Ease::EaseInBounce:
            return glm::bounceEaseIn(t);
        case Ease::EaseOutBounce:
            return glm::bounceEaseOut(t);
        case Ease::EaseInOutBounce:
            return bounceInOut(t);
        case Ease::EaseInBack:
            return glm::backEaseIn(t);
        case Ease::EaseOutBack:
            return glm::backEaseOut(t);
        case Ease::EaseInOutBack:
            return glm::backEaseInOut(t);
        case Ease::EaseInElastic:
            return glm::elasticEaseIn(t);
        case Ease::EaseOutElastic:
            return glm::elasticEaseOut(t);
        case Ease::EaseInOutElastic:
            return glm::elasticEaseInOut(t);
        case Ease::Punch:
            return punch(t);
    }
    return t;
}

}  // namespace

float ease(Ease e, float t) {
    // The ends are pinned rather than computed: several curves (in-out expo, elastic) miss them
    // by a rounding error, which would leave a finished tween a hair off its target.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return e == Ease::Punch ? 0.0f : 1.0f;
    return curve(e, t);
}

std::optional<Ease> easeFromNumber(int number) {
    if (number < 0 || number >= kEaseCount) return std::nullopt;
    return static_cast<Ease>(number);
}

std::optional<Ease> easeFromName(std::string_view name) {
    // Parsed rather than searched: tables name their ease on every request.
    char lower[24];
    if (name.size() > sizeof(lower)) return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view s(lower, name.size());
    if (s == "linear") return Ease::Linear;
    if (s == "spring") return Ease::Spring;
    if (s == "punch") return Ease::Punch;
    if (!s.starts_with("ease")) return std::nullopt;
    s.remove_prefix(4);
    int variant;  // in, out, in-out follow each other in every family
    if (s.starts_with("inout")) {
        variant = 2;
        s.remove_prefix(5);
    } else if (s.starts_with("in")) {
        variant = 0;
        s.remove_prefix(2);
    } else if (s.starts_with("out")) {
        variant = 1;
        s.remove_prefix(3);
    } else {
        return std::nullopt;
    }
    struct Family {
        std::string_view name;
        int first;
    };
    static constexpr Family kFamilies[] = {
        {"quad", 0},  {"cubic", 3}, {"quart", 6},   {"quint", 9}, {"sine", 12},
        {"expo", 15}, {"circ", 18}, {"bounce", 23}, {"back", 26}, {"elastic", 29}};
    for (const Family& f : kFamilies) {
        if (s == f.name) return static_cast<Ease>(f.first + variant);
    }
    return std::nullopt;
}

std::string_view easeName(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace engine
