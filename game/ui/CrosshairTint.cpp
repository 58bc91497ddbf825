/*
 * Paints the crosshair in the chosen colour when enabled, then repaints only when the settings
 * revision differs from the one last applied.
 */
#include "game/ui/CrosshairTint.h"

#include "engine/ui/Image.h"
#include "game/state/PlayerSettings.h"

namespace game {

void CrosshairTint::describe(engine::TypeBuilder<CrosshairTint>& t) {
    t.field("crosshair", &CrosshairTint::crosshair);
    t.field("colours", &CrosshairTint::colours);
    t.field("names", &CrosshairTint::names);
}

void CrosshairTint::onEnable() {
    apply();
}

void CrosshairTint::onUpdate() {
    if (seen_ != settings::revision()) apply();
}

std::string CrosshairTint::colourName() const {
    const auto i = static_cast<std::size_t>(settings::crosshairColour());
    return i < names.size() ? names[i] : std::string();
}

void CrosshairTint::apply() {
    // Recorded before the early return, so a missing image or empty colour list is not tried again
    // until the next revision or enabling.
    seen_ = settings::revision();
    engine::Image* image = crosshair.get();
    if (image == nullptr || colours.empty()) return;
    const auto i = static_cast<std::size_t>(settings::crosshairColour());
    image->color = colours[i < colours.size() ? i : 0];
}

}  // namespace game
