/*
 * Sets a light's intensity every frame from noise sampled at a fixed row and the current game
 * time. The row and the light are both chosen once in onStart, and an object without a light is
 * simply left alone.
 */
#include "game/props/Lightflicker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace game {

void Lightflicker::describe(engine::TypeBuilder<Lightflicker>& t) {
    t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity);
    t.field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
    t.field("mylight", &Lightflicker::mylight);
    t.field("randomintensity", &Lightflicker::randomintensity);
}

void Lightflicker::onStart() {
    randomintensity = world().random().range(0.0f, 6.0f);
    mylight = gameObject().getComponent<engine::Light>();
}

void Lightflicker::onUpdate() {
    engine::Light* light = mylight.get();
    if (light == nullptr) return;
    const float t = static_cast<float>(world().time().time);
    // The clamp keeps the result within the bounds. With the default bounds, noise 0.25 gives 0.5
    // + 2 × 0.25 = 1.
    const float noise = std::clamp(engine::perlinNoise(randomintensity, t), 0.0f, 1.0f);
    light->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * noise;
}

}  // namespace game
