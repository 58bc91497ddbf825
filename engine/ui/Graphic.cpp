/*
 * Registers the fields of Graphic, Text and Image, cuts a bordered picture into pieces, and fills
 * a label from the world's WordSource. Text and Image name Graphic as their base, so its colour
 * and raycast fields are registered in one place. nineSlice uses only its arguments, while retext
 * needs the label's world for the lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WordSource.h"

namespace engine {

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

void Text::describe(TypeBuilder<Text>& t) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("word", &Text::word);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("fillAmount", &Image::fillAmount);
    t.field("borderLeftBottom", &Image::borderLeftBottom);
    t.field("borderRightTop", &Image::borderRightTop);
}

std::vector<ImagePiece> nineSlice(const UiRect& rect, glm::vec2 spriteSize, const glm::vec4& border,
                                  float scale) {
    std::vector<ImagePiece> pieces;
    if (rect.empty() || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return pieces;
    // Screen sizes of the left, right, top and bottom bands.
    float left = border.x * scale, right = border.z * scale;
    float top = border.w * scale, bottom = border.y * scale;
    // Bands that overlap would give the middle column a negative width. Bands of 90 and 60 in a
    // width of 100 get k = 2/3 and become 60 and 40.
    if (left + right > rect.size.x) {
        const float k = rect.size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.size.y) {
        const float k = rect.size.y / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {rect.min.x, rect.min.x + left, rect.max().x - right, rect.max().x};
    const float ys[4] = {rect.min.y, rect.min.y + top, rect.max().y - bottom, rect.max().y};
    // Texture cuts use the unscaled border, so a shrunken band still shows its whole part of the
    // sprite. A border of 16 on a 64 pixel sprite cuts at 0.25 and 0.75.
    const float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
    const float vs[4] = {0.0f, border.w / spriteSize.y, 1.0f - border.y / spriteSize.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ImagePiece p;
            p.rect.min = {xs[col], ys[row]};
            p.rect.size = {xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A side without a border makes a band of zero width or height, which is dropped here.
            if (p.rect.empty()) continue;
            p.uvMin = {us[col], vs[row]};
            p.uvMax = {us[col + 1], vs[row + 1]};
            pieces.push_back(p);
        }
    }
    return pieces;
}

void Text::retext() {
    if (word.empty()) return;
    // Without a store the label keeps the text it already has.
    if (WordSource* words = world().services().find<WordSource>()) text = words->text(word);
}

}  // namespace engine
