#pragma once
// Shared by the prop tests: a world with tweens and physics stepped at 60 frames a second, and
// a level controller (detached, so only its state takes part) that the throwers read.

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameManager.h"

namespace props_test {

constexpr float kFrame = 1.0f / 60.0f;
// Half a frame: a step due at a time shows one frame later at most.
constexpr double kSlack = 0.5 / 60.0;

struct PropWorld {
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    engine::Physics& physics = engine::Physics::install(world);
    game::GameManager& level = world.createDetached("Level").addComponent<game::GameManager>();
    // Seconds since the end of the first frame, the one the props started in: their tweens and
    // timed calls count from there.
    double elapsed = -kFrame;

    PropWorld() {
        game::GameManager::Instance = &level;
        level.Check_GameState = game::GameManager::GameStates::InGame;
    }
    ~PropWorld() { game::GameManager::Instance = nullptr; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
            elapsed += kFrame;
        }
    }
    // Steps until `t` seconds after the props started.
    void until(double t) {
        while (elapsed + 1e-9 < t)
            step();
    }
};

// An angle in degrees folded into (-180, 180].
inline float signedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace props_test
