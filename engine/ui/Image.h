#pragma once
// A picture: a sprite (a path inside the asset folder, under the rule of resolveAssetPath; empty
// draws a plain rectangle, and so does a path that breaks the rule or a picture that is refused)
// tinted by its colour, drawn up to `fillAmount` of its extent. With a border it is a nine-slice
// panel: the corners keep their size, the edges stretch one way and the middle both.

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1.0f;  // 0 to 1
    // Border widths in the sprite's pixels (left and bottom, right and top); all 0 draws the
    // sprite stretched whole.
    glm::vec2 borderLeftBottom{0.0f};
    glm::vec2 borderRightTop{0.0f};

    static void describe(TypeBuilder<Image>& t);

    // Left, bottom, right, top.
    glm::vec4 border() const {
        return {borderLeftBottom.x, borderLeftBottom.y, borderRightTop.x, borderRightTop.y};
    }
    bool isSliced() const { return border() != glm::vec4(0.0f); }
};

// One piece of a drawn picture: where it goes on the screen and which part of the sprite it
// shows (texture coordinates, origin at the picture's top left).
struct ImagePiece {
    UiRect rect;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

// The nine pieces of a sliced picture of `spriteSize` pixels drawn over `rect` (screen pixels,
// origin top left) with its border scaled by `scale`. Borders too wide for the rectangle shrink
// in proportion; pieces with no area are left out.
std::vector<ImagePiece> nineSlice(const UiRect& rect, glm::vec2 spriteSize, const glm::vec4& border,
                                  float scale);

}  // namespace engine
