/*
 * Enters each enabled canvas in its world's CanvasList and turns a screen size into a scale and a
 * rectangle in reference units. listSlot_ is the canvas's index in that list, or -1 while it is
 * out, so onDisable needs no search. rect divides by scaleFactor, whose result must therefore not
 * be zero.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/detail/CanvasList.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("screenMatchMode", &Canvas::screenMatchMode);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::onEnable() {
    if (listSlot_ >= 0) return;
    std::vector<Canvas*>& list = CanvasList::of(world()).canvases;
    listSlot_ = static_cast<int>(list.size());
    list.push_back(this);
}

void Canvas::onDisable() {
    if (listSlot_ < 0) return;
    std::vector<Canvas*>& list = CanvasList::of(world()).canvases;
    Canvas* last = list.back();
    // The last canvas fills the gap and takes over its index. When this canvas is itself the last,
    // both writes change nothing, and -1 has to be set after them.
    list[static_cast<std::size_t>(listSlot_)] = last;
    last->listSlot_ = listSlot_;
    list.pop_back();
    listSlot_ = -1;
}

float Canvas::scaleFactor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    }
    // Blend in log space so a screen twice as wide and half as high keeps the same scale.
    const float w = std::log2(screenSize.x / referenceResolution.x);
    const float h = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // 3840x1080 against 1920x1080 gives w = 1 and h = 0, so a match of 0.5 scales by 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * match);
}

UiRect Canvas::rect(glm::vec2 screenSize) const {
    return UiRect{glm::vec2(0.0f), screenSize / scaleFactor(screenSize)};
}

}  // namespace engine
