#pragma once
// Drag-to-turn of a showcase object with one pointer. A press outside the top and right sixths
// of the screen starts it; while the press lasts the object turns every frame by the pointer's
// offset from the press point (so holding still off the press point keeps it turning): tilted
// by the vertical offset, spun about the world up axis by the horizontal one. Lifting stops it.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class CharRotate : public engine::Component {
public:
    float turnSpeed = 4.0f;       // degrees per frame for a whole screen of offset
    glm::vec3 mouseOrigin{0.0f};  // the press point, in pixels
    bool isRotating = false;

    static void describe(engine::TypeBuilder<CharRotate>& t);

    void onUpdate() override;
};

}  // namespace game
