#include "game/ui/HandedLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/state/PlayerSettings.h"

namespace game {

void HandedLayout::describe(engine::TypeBuilder<HandedLayout>& t) {
    t.field("mirrored", &HandedLayout::mirrored);
}

void HandedLayout::onCreate() {
    // Before anything after it on the object records the layout (the controls' entrance
    // returns each element to where it was when the level began).
    apply();
}

void HandedLayout::onStart() {
    apply();
}

void HandedLayout::onUpdate() {
    if (seen_ != settings::revision()) apply();
}

void HandedLayout::apply() {
    seen_ = settings::revision();
    const bool want = settings::leftHanded();
    // The revision also moves for other settings, and a second flip would undo the first.
    if (want == mirroredNow_) return;
    mirroredNow_ = want;
    // Mirroring twice gives the authored layout back, so one flip serves both ways.
    for (const auto& h : mirrored) {
        engine::RectTransform* rt = h.get();
        if (rt == nullptr) continue;
        const glm::vec2 min = rt->anchorMin;
        // The two anchors trade places so min stays the smaller: 0.8 to 1.0 becomes 0.0 to 0.2.
        rt->anchorMin.x = 1.0f - rt->anchorMax.x;
        rt->anchorMax.x = 1.0f - min.x;
        rt->pivot.x = 1.0f - rt->pivot.x;
        const glm::vec2 at = rt->anchoredPosition();
        rt->setAnchoredPosition({-at.x, at.y});
    }
}

}  // namespace game
