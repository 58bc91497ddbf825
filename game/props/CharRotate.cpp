#include "game/props/CharRotate.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace game {
namespace {

// Presses in the top or right sixth of the screen belong to the buttons there.
constexpr float kPressArea = 1.0f / 1.2f;

void turnAbout(engine::Transform& t, const glm::vec3& axis, float degrees) {
    const float length = glm::length(axis);
    if (length == 0.0f || degrees == 0.0f) return;  // no axis to turn about
    t.setRotation(glm::angleAxis(glm::radians(degrees), axis / length) * t.rotation());
}

}  // namespace

void CharRotate::describe(engine::TypeBuilder<CharRotate>& t) {
    t.field("turnSpeed", &CharRotate::turnSpeed);
    t.field("mouseOrigin", &CharRotate::mouseOrigin);
    t.field("isRotating", &CharRotate::isRotating);
}

void CharRotate::onUpdate() {
    // Every finger is always tracked here, so there is nothing to switch on for multi-touch.
    engine::Input* input = engine::Input::find(world());
    if (input == nullptr) return;
    const glm::vec2 screen = input->screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec2 pointer = input->pointerPosition();

    if (input->getPointerDown()) {
        // Screen rows count down from the top; the press area is measured from the bottom.
        const float fromBottom = screen.y - pointer.y;
        if (pointer.x < screen.x * kPressArea && fromBottom < screen.y * kPressArea) {
            engine::log::debug("<x");
            mouseOrigin = {pointer, 0.0f};
            isRotating = true;
        }
    }
    if (isRotating) {
        // The offset in viewport units, y up.
        const glm::vec2 v((pointer.x - mouseOrigin.x) / screen.x,
                          (mouseOrigin.y - pointer.y) / screen.y);
        engine::Transform& self = transform();
        turnAbout(self, self.position(), -(v.y * turnSpeed));
        turnAbout(self, {0.0f, 1.0f, 0.0f}, v.x * turnSpeed);
    }
    if (!input->getPointer()) isRotating = false;
}

}  // namespace game
