#pragma once
// A flickering lamp: the intensity of the light on its object wanders smoothly between the two
// bounds, following noise over game time from a random start row.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Light;
}  // namespace engine

namespace game {

class Lightflicker : public engine::Component {
public:
    // Bounds of the light's intensity, a factor.
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    engine::Handle<engine::Light> mylight;  // the light on the same object
    float randomintensity = 0.0f;           // the noise row, so lamps flicker apart

    static void describe(engine::TypeBuilder<Lightflicker>& t);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
