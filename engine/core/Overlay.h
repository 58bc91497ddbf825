#pragma once
// The flat things drawn over the 3D view, in screen pixels: the interface, an advert covering the
// game. A list free of any graphics API: the renderer draws it, and the code that builds it
// (engine/ui's buildUiOverlay, the advert cards) stays testable without a window.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

struct OverlayItem {
    enum class Kind { Rect, Text };

    Kind kind = Kind::Rect;
    // Drawable pixels, origin top left. Text is placed in it by `align` and fitted inside it.
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    Color color;

    // Rect: a picture inside the asset folders tinted by `color` (empty: the plain colour),
    // drawn up to `fill` (0 to 1) of the width. A non-zero `border` (left, bottom, right, top, in
    // the picture's pixels, times `borderScale`) draws it as a nine-slice panel, whole.
    std::string sprite;
    float fill = 1.0f;
    glm::vec4 border{0.0f};
    float borderScale = 1.0f;

    // Text: one line of UTF-8, `pixelSize` pixels high, its box placed at `align` of the room
    // `size` leaves (0 left or top, 0.5 centred, 1 right or bottom).
    std::string text;
    int pixelSize = 16;
    glm::vec2 align{0.5f};

    // The interface element that made it; empty for items that stand for no object.
    Handle<GameObject> source;

    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

// Drawn in order, so later items cover earlier ones.
using Overlay = std::vector<OverlayItem>;

}  // namespace engine
