// Seeded random numbers and gradient noise.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using engine::Random;

// Mixes the three kinds of draw, 192 values in all, so a difference in any of them breaks the
// comparison. Whole numbers up to 1000 convert to float exactly.
std::vector<float> draws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 64; ++i) {
        out.push_back(r.value());
        out.push_back(r.range(-3.0f, 8.0f));
        out.push_back(static_cast<float>(r.range(0, 1000)));
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    const std::vector<float> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    // The generator is 192 draws in by now, so matching the first list needs the seed to reset its
    // whole state.
    a.seed(42);
    EXPECT_EQ(draws(a), first) << "reseeding restarts the sequence";
}

TEST(Random, RangesStayInBounds) {
    Random r(7);
    // Both extremes start at the opposite end, so the draws themselves have to move them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float reversed = r.range(5.0f, -5.0f);  // either order
        ASSERT_GE(reversed, -5.0f);
        ASSERT_LE(reversed, 5.0f);
        // The integer range leaves out its upper end: 1 to 7 gives 1 to 6.
        const int die = r.range(1, 7);
        ASSERT_GE(die, 1);
        ASSERT_LT(die, 7);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(r.range(4, 4), 4) << "an empty range gives its minimum";
    // With reversed bounds the integer version gives its first argument, unlike the float version
    // above.
    EXPECT_EQ(r.range(4, 2), 4);
}

TEST(PerlinNoise, StaysInUnitRangeAndVariesSmoothly) {
    float lowest = 1.0f;
    float highest = 0.0f;
    float steepest = 0.0f;
    for (float y = -20.0f; y < 20.0f; y += 0.173f) {
        for (float x = -20.0f; x < 20.0f; x += 0.137f) {
            const float n = engine::perlinNoise(x, y);
            ASSERT_GE(n, 0.0f) << x << "," << y;
            ASSERT_LE(n, 1.0f) << x << "," << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // A change below 0.01 over a step of 0.001 limits the slope to about 10 per unit.
            steepest = std::max(steepest, std::abs(engine::perlinNoise(x + 0.001f, y) - n));
        }
    }
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    EXPECT_LT(steepest, 0.01f) << "noise must be continuous";
    EXPECT_EQ(engine::perlinNoise(3.3f, -7.1f), engine::perlinNoise(3.3f, -7.1f));
    EXPECT_FLOAT_EQ(engine::perlinNoise(5.0f, 9.0f), 0.5f) << "zero on the lattice";
}

}  // namespace
