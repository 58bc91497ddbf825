/*
 * Small rectangle helpers shared by hit tests and drawing; a default rectangle is empty.
 */
#pragma once
// An axis-aligned rectangle: min corner and size.

#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // All four edges count as inside, so neighbours sharing an edge both contain a point on it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
};

}  // namespace engine
