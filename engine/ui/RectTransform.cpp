/*
 * Turns anchors, pivots and object transforms into rectangles, first in canvas units and then in
 * screen pixels. layoutOf() and parentLayout() call each other up the tree until they reach a
 * canvas, and each element then builds its frame on its parent's. Nothing is cached here, so a
 * query walks the ancestors again and sees their current transforms.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Maps a point of an element's own frame (origin at its pivot) into the canvas frame.
struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 apply(glm::vec2 p) const { return origin + p * scale; }
};

struct Layout {
    Frame frame;   // the element's frame in canvas units
    UiRect local;  // its rectangle in that frame
};

Layout layoutOf(const GameObject& object, glm::vec2 screenSize);

// The layout a child places itself in: the parent element, or the canvas when the parent is the
// canvas object itself or has no rectangle.
Layout parentLayout(const GameObject& object, glm::vec2 screenSize) {
    const GameObject* parent = object.parent();
    if (parent == nullptr || parent->getComponent<Canvas>() != nullptr ||
        parent->getComponent<RectTransform>() == nullptr) {
        const Canvas* canvas = parent ? parent->getComponentInParent<Canvas>() : nullptr;
        Layout l;
        if (canvas != nullptr) l.local = canvas->rect(screenSize);
        return l;
    }
    return layoutOf(*parent, screenSize);
}

Layout layoutOf(const GameObject& object, glm::vec2 screenSize) {
    // An object that carries a canvas takes the canvas's rectangle; a RectTransform on the same
    // object is not read.
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        Layout l;
        l.local = canvas->rect(screenSize);
        return l;
    }
    const auto* rt = object.getComponent<RectTransform>();
    const Layout parent = parentLayout(object, screenSize);
    if (rt == nullptr) return parent;

    const UiRect& pr = parent.local;
    // Anchors are measured from pr.min, which need not be zero: a parent 200 wide with pivot 0.5
    // starts at -100, so anchor 0.5 lands at 0, the parent's pivot.
    const glm::vec2 anchorMin = pr.min + rt->anchorMin * pr.size;
    const glm::vec2 anchorMax = pr.min + rt->anchorMax * pr.size;
    const glm::vec2 size = (anchorMax - anchorMin) + rt->size;
    const glm::vec3 local = object.transform().localPosition();
    const glm::vec3 scale = object.transform().localScale();
    // On a 1920x1080 canvas, anchors of 0.5 and a local position of (10, 20) put the pivot at
    // (970, 560). When the anchors lie apart, the pivot fraction picks the point between them.
    const glm::vec2 pivotInParent =
        anchorMin + (anchorMax - anchorMin) * rt->pivot + glm::vec2(local.x, local.y);

    Layout l;
    l.frame.origin = parent.frame.apply(pivotInParent);
    l.frame.scale = parent.frame.scale * glm::vec2(scale.x, scale.y);
    // The pivot is the zero point of the rectangle, so scale acts about it: size 100 with pivot
    // 0.5 runs from -50 to 50, and at scale 2 covers 200 units around the same point.
    l.local = UiRect{-size * rt->pivot, size};
    return l;
}

}  // namespace

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("size", &RectTransform::size);
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
    const glm::vec3 p = transform().localPosition();
    // z is carried over, since the layout uses only x and y.
    transform().setLocalPosition({position.x, position.y, p.z});
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

UiRect RectTransform::canvasRect(glm::vec2 screenSize) const {
    if (canvas() == nullptr) return {};
    const Layout l = layoutOf(gameObject(), screenSize);
    const glm::vec2 a = l.frame.apply(l.local.min);
    const glm::vec2 b = l.frame.apply(l.local.max());
    // A negative scale swaps the corners, so they are sorted again to keep the size from going
    // negative.
    const glm::vec2 lo = glm::min(a, b);
    return UiRect{lo, glm::max(a, b) - lo};
}

UiRect RectTransform::screenRect(glm::vec2 screenSize) const {
    const Canvas* c = canvas();
    if (c == nullptr) return {};
    const float s = c->scaleFactor(screenSize);
    // On a 3840x2160 screen with s = 2, a rectangle that starts at y 510 and is 100 high gets its
    // top at 2160 - 610 * 2 = 940.
    const UiRect r = canvasRect(screenSize);
    // Flip y: the canvas grows upwards, the screen downwards.
    return UiRect{{r.min.x * s, screenSize.y - (r.min.y + r.size.y) * s}, r.size * s};
}

}  // namespace engine
