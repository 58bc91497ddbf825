#include "engine/render/OverlayRenderer.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/render/QuadPass.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// An advert shows a handful of strings; more than this in its cache is a leak, not a need.
constexpr std::size_t kAdvertTextCapacity = 32;

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(TextureCache& textures,
                                                         std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    return std::unique_ptr<OverlayRenderer>(
        new OverlayRenderer(std::move(pass), nullptr, &textures, std::make_unique<TextCache>()));
}

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    auto white = std::make_unique<TextureCache>(AssetFolders{});
    TextureCache* textures = white.get();
    return std::unique_ptr<OverlayRenderer>(
        new OverlayRenderer(std::move(pass), std::move(white), textures,
                            std::make_unique<TextCache>(kAdvertTextCapacity)));
}

OverlayRenderer::OverlayRenderer(std::unique_ptr<QuadPass> pass,
                                 std::unique_ptr<TextureCache> ownTextures, TextureCache* textures,
                                 std::unique_ptr<TextCache> text)
    : pass_(std::move(pass)),
      ownTextures_(std::move(ownTextures)),
      textures_(*textures),
      text_(std::move(text)) {}

OverlayRenderer::~OverlayRenderer() = default;

void OverlayRenderer::draw(const Overlay& overlay, glm::ivec2 screenSize) {
    if (overlay.empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    pass_->begin(screenSize);
    for (const OverlayItem& item : overlay) {
        if (item.kind == OverlayItem::Kind::Rect)
            drawRect(item);
        else
            drawText(item);
    }
    pass_->end();
}

void OverlayRenderer::drawRect(const OverlayItem& item) {
    const float fill = glm::clamp(item.fill, 0.0f, 1.0f);
    if (item.size.x <= 0.0f || item.size.y <= 0.0f || fill <= 0.0f) return;
    // Made without pictures, it has only its own white texel to draw with.
    const bool withPictures = ownTextures_ == nullptr;
    const Texture* t = withPictures && !item.sprite.empty() ? textures_.get(item.sprite) : nullptr;
    if (t != nullptr && item.border != glm::vec4(0.0f)) {
        // Panels are drawn whole; filling is for bars, which are not sliced.
        const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        for (const ImagePiece& p :
             nineSlice({item.min, item.size}, size, item.border, item.borderScale))
            pass_->quad(p.rect.min, p.rect.max(), p.uvMin, p.uvMax, t->id, item.color);
        return;
    }
    const glm::vec2 size{item.size.x * fill, item.size.y};
    pass_->quad(item.min, item.min + size, {0.0f, 0.0f}, {fill, 1.0f},
                t ? t->id : textures_.white().id, item.color);
}

void OverlayRenderer::drawText(const OverlayItem& item) {
    if (item.text.empty()) return;
    // The text fits its element: it shrinks, wraps or ends with an ellipsis rather than spill.
    const glm::ivec2 box{static_cast<int>(std::floor(item.size.x)),
                         static_cast<int>(std::floor(item.size.y))};
    const Texture* t = text_->get(item.text, item.pixelSize, box, item.align.x);
    if (t == nullptr) return;
    const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
    // On whole pixels, so the glyphs stay sharp.
    const glm::vec2 min = glm::round(item.min + (item.size - size) * item.align);
    pass_->quad(min, min + size, {0.0f, 0.0f}, {1.0f, 1.0f}, t->id, item.color);
}

}  // namespace engine
