/*
 * Places the row at each late update from its remembered start position and the scroll bar's
 * current value, so nothing accumulates from frame to frame and the row returns exactly to its
 * start at value 0.
 */
#include "game/ui/ScrollContent.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace game {

void ScrollContent::describe(engine::TypeBuilder<ScrollContent>& t) {
    t.field("content", &ScrollContent::content);
    t.field("scrollbar", &ScrollContent::scrollbar);
    t.field("travel", &ScrollContent::travel);
    t.field("vertical", &ScrollContent::vertical);
}

void ScrollContent::onStart() {
    if (const engine::RectTransform* rect = content.get()) {
        startX_ = rect->anchoredPosition().x;
        startY_ = rect->anchoredPosition().y;
    }
}

void ScrollContent::onLateUpdate() {
    engine::RectTransform* rect = content.get();
    const engine::Scrollbar* bar = scrollbar.get();
    if (rect == nullptr || bar == nullptr) return;
    // A value of 0.25 with a travel of 1000 gives 250 units.
    const float moved = bar->value * travel;
    rect->setAnchoredPosition(vertical ? glm::vec2(startX_, startY_ + moved)
                                       : glm::vec2(startX_ - moved, startY_));
}

}  // namespace game
