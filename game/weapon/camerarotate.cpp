#include "game/weapon/camerarotate.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/state/PlayerSettings.h"

namespace game {
namespace {

// The top and the right sixth of the screen (the zoom and fire controls) never move the view.
constexpr float kLookArea = 1.0f / 1.2f;

}  // namespace

void camerarotate::describe(engine::TypeBuilder<camerarotate>& t) {
    t.field("sensitivityY", &camerarotate::sensitivityY);
    t.field("minimumY", &camerarotate::minimumY);
    t.field("maximumY", &camerarotate::maximumY);
    t.field("rotationY", &camerarotate::rotationY);
    t.field("aimSens", &camerarotate::aimSens);
    t.field("normalSens", &camerarotate::normalSens);
    t.field("speed", &camerarotate::speed);
    t.field("smooth", &camerarotate::smooth);
    t.field("stop", &camerarotate::stop);
    t.method("dorecoil", &camerarotate::dorecoil);
}

void camerarotate::onUpdate() {
    if (const engine::UiSystem* ui = engine::UiSystem::find(world())) {
        if (ui->isPointerOverUi()) return;
    }
    const engine::Input* input = engine::Input::find(world());
    if (input != nullptr) {
        if (input->getKey("Escape")) stop = !stop;
        sensitivityY = input->getButton("Aim") ? aimSens : normalSens;

        const glm::vec2 screen = input->screenSize();
        const glm::vec2 at = input->pointerPosition();
        // Pointer positions are y-down, so the top sixth is the band nearest y = 0.
        const bool inLookArea =
            at.x < screen.x * kLookArea && screen.y - at.y < screen.y * kLookArea;
        // The Ended frame of finger 0 still carries the last bit of its drag, so any contact
        // counts, not only a held one.
        const bool dragging = input->touchById(0) != nullptr;
        if (inLookArea && !dragging) {
            // The player's aim settings reach the mouse's vertical look as they reach drags.
            const float player =
                settings::aimSensitivity() * (settings::invertAim() ? -1.0f : 1.0f);
            rotationY += input->getAxis("Mouse Y") * sensitivityY * smooth * player *
                         (world().time().deltaTime * speed);
        }
    }
    rotationY = std::min(std::max(rotationY, minimumY), maximumY);
    engine::Transform& tr = transform();
    tr.setLocalEulerAngles({-rotationY, tr.localEulerAngles().y, 0.0f});
}

void camerarotate::dorecoil(float recoil) {
    rotationY += recoil * world().time().deltaTime * 20.0f;
}

}  // namespace game
