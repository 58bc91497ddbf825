/*
 * Walks the canvases of a world in draw order and turns their visible images and texts into
 * textured quads in screen pixels. draw() opens one QuadPass around the whole walk, and
 * drawElement() sends an object's components to drawImage() or drawText(), which both end in
 * drawQuad(). Sprites come from the caller's TextureCache, held by reference, so that cache must
 * outlive the renderer; text textures come from a TextCache the renderer owns.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/QuadPass.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

std::unique_ptr<UiRenderer> UiRenderer::create(TextureCache& textures, std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<UiRenderer>(new UiRenderer(textures, std::move(pass)));
}

UiRenderer::UiRenderer(TextureCache& textures, std::unique_ptr<QuadPass> pass)
    : textures_(textures), text_(std::make_unique<TextCache>()), pass_(std::move(pass)) {}

// Defaulted here because the header merely declares TextCache and QuadPass, and unique_ptr needs
// their full types to delete them.
UiRenderer::~UiRenderer() = default;

void UiRenderer::draw(World& world, glm::ivec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return;
    collectCanvasesInDrawOrder(world, canvases_);
    if (canvases_.empty()) return;

    pass_->begin(screenSize);
    const glm::vec2 screen{screenSize};
    for (Canvas* c : canvases_)
        walkActiveSubtree(c->gameObject(), [&](GameObject& o) { drawElement(o, screen); });
    pass_->end();
}

// Draws in component order, so a later component covers an earlier one on the same object. An
// object without a RectTransform draws nothing itself, and one outside a canvas is drawn at scale
// 1.
void UiRenderer::drawElement(GameObject& object, glm::vec2 screen) {
    const auto* rt = object.getComponent<RectTransform>();
    if (rt == nullptr) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        const Canvas* canvas = rt->canvas();
        const float scale = canvas ? canvas->scaleFactor(screen) : 1.0f;
        if (auto* image = dynamic_cast<Image*>(&c)) {
            if (image->isVisible()) drawImage(*image, rt->screenRect(screen), scale);
        } else if (auto* text = dynamic_cast<Text*>(&c)) {
            if (!text->isVisible() || text->text.empty()) continue;
            drawText(*text, rt->screenRect(screen), scale);
        }
    }
}

void UiRenderer::drawImage(const Image& image, const UiRect& rect, float scale) {
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (rect.empty() || fill <= 0.0f) return;
    // A sprite that fails to load gives null here, just as an empty name does, and ends up as a
    // white texel tinted by the image's colour.
    const Texture* t = image.sprite.empty() ? nullptr : textures_.get(image.sprite);
    if (t != nullptr && image.isSliced()) {
        // Panels are drawn whole; filling is for bars, which are not sliced.
        const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        for (const ImagePiece& p : nineSlice(rect, size, image.border(), scale))
            drawQuad(p.rect, p.uvMin, p.uvMax, t->id, image.color);
        return;
    }
    // Width and u shrink together, so the sprite is cropped rather than squeezed: at fill 0.25 a
    // 200 pixel wide bar draws 50 pixels showing the left quarter of its picture.
    UiRect filled = rect;
    filled.size.x *= fill;
    drawQuad(filled, {0.0f, 0.0f}, {fill, 1.0f}, t ? t->id : textures_.white().id, image.color);
}

void UiRenderer::drawText(const Text& text, const UiRect& rect, float scale) {
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const Texture* t = text_->get(text.text, pixelSize);
    if (t == nullptr) return;
    const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
    const int anchor = static_cast<int>(text.alignment);
    // Alignments run left to right, then top to bottom: a column and a row of three.
    const int column = anchor % 3;
    // Alignment 5 gives column 2 and row 1, so factors 1 and 0.5: flush right, centred vertically.
    // Text larger than its rect makes the spare space negative, so centred text spills over
    // equally on both sides. Reordering the alignment enum would break this arithmetic.
    const int row = anchor / 3;
    const float fx = static_cast<float>(column) * 0.5f;  // left, centre, right
    const float fy = static_cast<float>(row) * 0.5f;     // upper, middle, lower
    UiRect r;
    // Whole pixels keep the glyphs sharp.
    r.min = glm::round(rect.min + (rect.size - size) * glm::vec2{fx, fy});
    r.size = size;
    drawQuad(r, {0.0f, 0.0f}, {1.0f, 1.0f}, t->id, text.color);
}

void UiRenderer::drawQuad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
                          unsigned int texture, const Color& color) {
    pass_->quad(rect.min, rect.max(), uvMin, uvMax, texture, color);
}

}  // namespace engine
