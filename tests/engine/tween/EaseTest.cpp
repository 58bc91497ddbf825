// Easing curves: their numbering, their ends and the shapes that tell them apart.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::ease;

// Goes through the curves by number, which relies on the enum running from 0 to kEaseCount - 1
// without gaps. The ends are compared exactly, so a rounding error there fails.
TEST(Ease, EveryCurveStartsAtZeroAndEndsOnOne) {
    for (int n = 0; n < engine::kEaseCount; ++n) {
        const Ease e = static_cast<Ease>(n);
        SCOPED_TRACE(std::string(engine::easeName(e)));
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        // Punch swings out and comes back, so it ends on 0, where it began.
        EXPECT_EQ(ease(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f);
        // Outside the leg the curve holds its ends.
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        // Compared with the curve's own end and not with 1, so the check fits Punch too.
        EXPECT_EQ(ease(e, 1.5f), ease(e, 1.0f));
    }
}

// At one half, an "in" curve of power n gives 0.5 to the n and its "out" twin gives 1 minus that:
// cubic reads 0.125 and 0.875.
TEST(Ease, KnownValuesAtHalfAndQuarter) {
    struct Row {
        Ease e;
        float t;
        float expected;
    };
    // The in-out rows are taken at a quarter because at one half these curves all pass through 0.5
    // and could not be told apart.
    const Row rows[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::EaseInQuad, 0.5f, 0.25f},
        {Ease::EaseOutQuad, 0.5f, 0.75f},
        {Ease::EaseInCubic, 0.5f, 0.125f},
        {Ease::EaseOutCubic, 0.5f, 0.875f},
        {Ease::EaseInQuart, 0.5f, 0.0625f},
        {Ease::EaseOutQuart, 0.5f, 0.9375f},
        {Ease::EaseInQuint, 0.5f, 0.03125f},
        {Ease::EaseOutQuint, 0.5f, 0.96875f},
        {Ease::EaseInSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::EaseOutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::EaseInExpo, 0.5f, 0.03125f},
        {Ease::EaseOutExpo, 0.5f, 0.96875f},
        {Ease::EaseInCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::EaseOutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::EaseInBack, 0.5f, -0.0876975f},
        {Ease::EaseOutBack, 0.5f, 1.0876975f},
        {Ease::EaseInOutQuad, 0.25f, 0.125f},
        {Ease::EaseInOutCubic, 0.25f, 0.0625f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(engine::easeName(r.e)));
        EXPECT_NEAR(ease(r.e, r.t), r.expected, 1e-5f);
    }
}

// Symmetry means that the values at t and 1 - t add up to 1. Linear meets the same rule, 0.2 +
// 0.8, and so can share the list.
TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::EaseInOutQuad,    Ease::EaseInOutCubic,  Ease::EaseInOutQuart,
                          Ease::EaseInOutQuint,   Ease::EaseInOutSine,   Ease::EaseInOutExpo,
                          Ease::EaseInOutCirc,    Ease::EaseInOutBounce, Ease::EaseInOutBack,
                          Ease::EaseInOutElastic, Ease::Linear};
    for (Ease e : inOut) {
        SCOPED_TRACE(std::string(engine::easeName(e)));
        EXPECT_NEAR(ease(e, 0.5f), 0.5f, 1e-5f);
        for (float t : {0.05f, 0.1f, 0.2f, 0.3f, 0.45f}) {
            EXPECT_NEAR(ease(e, t) + ease(e, 1.0f - t), 1.0f, 1e-4f) << "t=" << t;
        }
    }
}

// Samples the curve finely: the smallest and largest value it passes through.
std::pair<float, float> range(Ease e) {
    // Both bounds start at 0, the value of the curves at t = 0, so the low is never above 0 and
    // the high never below it.
    float lo = 0.0f;
    float hi = 0.0f;
    // The bound is inclusive: 1001 samples from 0 to 1 in steps of 0.001, with both ends among
    // them.
    for (int i = 0; i <= 1000; ++i) {
        const float v = ease(e, static_cast<float>(i) / 1000.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST(Ease, ShapesOfTheSpecialCurves) {
    // Back and elastic "in" dip below 0 first; their "out" forms overshoot 1.
    EXPECT_LT(range(Ease::EaseInBack).first, -0.05f);
    EXPECT_GT(range(Ease::EaseOutBack).second, 1.05f);
    EXPECT_LT(range(Ease::EaseInElastic).first, -0.1f);
    EXPECT_GT(range(Ease::EaseOutElastic).second, 1.1f);
    // Bounces never leave [0, 1] and touch 1 where a bounce lands.
    EXPECT_GE(range(Ease::EaseOutBounce).first, 0.0f);
    EXPECT_LE(range(Ease::EaseOutBounce).second, 1.0f + 1e-5f);
    EXPECT_NEAR(ease(Ease::EaseOutBounce, 4.0f / 11.0f), 1.0f, 1e-4f);
    // Between two landings the curve has to drop well below 1, which a curve that merely levels
    // off after 4/11 would not do.
    EXPECT_LT(ease(Ease::EaseOutBounce, 6.0f / 11.0f), 0.8f);
    // Spring overshoots, then settles.
    EXPECT_GT(range(Ease::Spring).second, 1.05f);
    EXPECT_NEAR(ease(Ease::Spring, 0.95f), 1.0f, 0.02f);
    // Punch swings out to exactly 1 early, swings back past 0, and dies away.
    const auto [lo, hi] = range(Ease::Punch);
    EXPECT_NEAR(hi, 1.0f, 1e-3f);
    EXPECT_LT(lo, -0.1f);
    EXPECT_GT(ease(Ease::Punch, 0.06f), 0.99f);
    EXPECT_LT(std::abs(ease(Ease::Punch, 0.9f)), 0.01f);
}

// These numbers can appear in tween argument tables, where an easetype of 21 means Linear. Moving
// an enumerator would change the curve such a table gets without any compile error.
TEST(Ease, NamesAndNumbers) {
    EXPECT_EQ(engine::easeFromNumber(0), Ease::EaseInQuad);
    EXPECT_EQ(engine::easeFromNumber(16), Ease::EaseOutExpo);
    EXPECT_EQ(engine::easeFromNumber(21), Ease::Linear);
    EXPECT_EQ(engine::easeFromNumber(22), Ease::Spring);
    EXPECT_EQ(engine::easeFromNumber(32), Ease::Punch);
    EXPECT_EQ(engine::easeFromNumber(33), std::nullopt);
    EXPECT_EQ(engine::easeFromNumber(-1), std::nullopt);

    // Case is ignored but the whole name has to match, so a trailing s is enough to refuse it.
    EXPECT_EQ(engine::easeFromName("easeOutCirc"), Ease::EaseOutCirc);
    EXPECT_EQ(engine::easeFromName("EASEINOUTSINE"), Ease::EaseInOutSine);
    EXPECT_EQ(engine::easeFromName("Linear"), Ease::Linear);
    EXPECT_EQ(engine::easeFromName("easeOutElastics"), std::nullopt);
    // The round trip also fails if two curves share a name, since one lookup can't return both.
    for (int n = 0; n < engine::kEaseCount; ++n) {
        const Ease e = static_cast<Ease>(n);
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e);
    }
}

}  // namespace
