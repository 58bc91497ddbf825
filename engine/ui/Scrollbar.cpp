/*
 * Keeps a value from 0 to 1 in step with a handle and with pointer drags. A drag turns pixels into
 * a change of value and passes it to setValue(), which clamps it, moves the handle and then calls
 * the listeners, so they find the handle already in place. The handle is placed through its
 * anchors alone.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
    t.field("value", &Scrollbar::value);
    t.field("size", &Scrollbar::size);
    t.field("direction", &Scrollbar::direction);
    t.field("interactable", &Scrollbar::interactable);
    t.field("handleRect", &Scrollbar::handleRect);
    t.field("onValueChanged", &Scrollbar::onValueChanged);
    t.method("SetValue", &Scrollbar::setValue);
}

void Scrollbar::onCreate() {
    // An authored value out of range is brought in quietly: onValueChanged does not run here.
    value = std::clamp(value, 0.0f, 1.0f);
    placeHandle();
}

void Scrollbar::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so dragging on past an end raises no more events.
    if (v == value) return;
    value = v;
    placeHandle();
    onValueChanged.invoke();
}

void Scrollbar::onPointerDrag(const PointerEvent& e) {
    if (!interactable) return;
    const auto* rt = gameObject().getComponent<RectTransform>();
    const UiSystem* ui = UiSystem::find(world());
    if (rt == nullptr || ui == nullptr) return;
    const UiRect track = rt->screenRect(ui->screenSize());
    const bool horizontal =
        direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
    // Screen y grows downwards, so "bottom to top" follows the negative y movement.
    float along = horizontal ? e.delta.x : -e.delta.y;
    if (direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom) {
        along = -along;
    }
    // The handle covers `size` of the track, so only the rest is travel: 200 pixels with size 0.25
    // leave 150, and a drag of 15 changes the value by 0.1.
    const float travel =
        (horizontal ? track.size.x : track.size.y) * (1.0f - std::clamp(size, 0.0f, 1.0f));
    // A handle as long as the track has no room to move, and the division below would be by zero.
    if (travel <= 0.0f) return;
    setValue(value + along / travel);
}

void Scrollbar::placeHandle() {
    RectTransform* handle = handleRect.get();
    if (handle == nullptr) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    float lo = value * (1.0f - s);
    if (direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom) {
        // Mirrors the handle for the reversed directions: with s = 0.2, value 0 gives 0.8, so it
        // spans 0.8 to 1, the right or top end.
        lo = 1.0f - s - lo;
    }
    const bool horizontal =
        direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
    if (horizontal) {
        handle->anchorMin = {lo, 0.0f};
        handle->anchorMax = {lo + s, 1.0f};
    } else {
        handle->anchorMin = {0.0f, lo};
        handle->anchorMax = {1.0f, lo + s};
    }
}

}  // namespace engine
