#pragma once
// Frame time. Scaled values stop when timeScale is 0; unscaled ones never do.

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;  // scaled; the fixed step inside onFixedUpdate
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;          // scaled seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // a slower frame is clamped, so fixed steps stay bounded
    double time = 0.0;                     // scaled seconds since the world started
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;  // `time` when the current scene was loaded
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - levelLoadTime; }
};

}  // namespace engine
