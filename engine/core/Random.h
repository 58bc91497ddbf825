#pragma once
// The one source of random numbers of a world. Seed it for reproducible runs (--seed N).

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1].
    float value();
    // Uniform in [min, max], either order.
    float range(float min, float max);
    // Uniform integer in [min, max), or min when the range is empty.
    int range(int min, int maxExclusive);

private:
    std::mt19937_64 engine_;
};

// Two-dimensional gradient noise in [0, 1], smooth in x and y, the same for the same input
// on every run and platform.
float perlinNoise(float x, float y);

}  // namespace engine
