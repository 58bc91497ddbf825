#pragma once
// Layout of a UI element inside its parent's rectangle. The anchors are fractions of the parent
// rectangle; the element's pivot sits at the anchor point plus its object's local position (x, y)
// and its size is the anchors' span plus `size`. So tweens that move or scale the object's
// transform move and scale the element, and one position is never kept in two places.
//
// Reference units, origin at the canvas's bottom left, y up.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 size{100.0f, 100.0f};

    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);

    // The canvas this element belongs to (the nearest one above or on its object), or null.
    Canvas* canvas() const;
    // The element's rectangle in its canvas, with the scales of its object and its ancestors
    // applied about their pivots. Empty when it is not under a canvas.
    UiRect canvasRect(glm::vec2 screenSize) const;
    // The same in screen pixels, origin top left (the space touches arrive in).
    UiRect screenRect(glm::vec2 screenSize) const;
};

}  // namespace engine
