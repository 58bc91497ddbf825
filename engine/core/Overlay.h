#pragma once
// A small list of things drawn over everything else (an advert covering the game), free of any
// graphics API: the renderer draws it, the code that builds it stays testable without a window.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

struct OverlayItem {
    enum class Kind { Rect, Text };

    Kind kind = Kind::Rect;
    // Drawable pixels, origin top left. Text is centred in it and may spill out of it.
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    Color color;
    std::string text;    // UTF-8, one line
    int pixelSize = 16;  // text height

    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

// Drawn in order, so later items cover earlier ones.
using Overlay = std::vector<OverlayItem>;

}  // namespace engine
