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
constexpr std::size_t kTextCapacity = 256;

// The interface's pages: every picture the game ships fits the first with room for labels.
// Labels may take kMaxBytes (TextCache.h) of them; the rest is the pictures'.
constexpr int kPageSize = 2048;
constexpr int kMaxPages = 3;
// An advert's labels, and a white texel.
constexpr int kAdvertPageSize = 1024;
constexpr int kAdvertMaxPages = 2;
// Pictures larger than this on a side keep their own texture: they would crowd the labels out.
constexpr int kMaxAtlasSprite = 1024;
// Texels copied out from a picture's edges, so scaled drawing filters as on the picture alone.
constexpr int kSpriteMargin = 1;

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(TextureCache& textures,
                                                         std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    return std::unique_ptr<OverlayRenderer>(
        new OverlayRenderer(std::move(pass), nullptr, &textures,
                            std::make_unique<UiAtlas>(kPageSize, kMaxPages), kTextCapacity));
}

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    auto white = std::make_unique<TextureCache>(AssetFolders{});
    TextureCache* textures = white.get();
    return std::unique_ptr<OverlayRenderer>(new OverlayRenderer(
        std::move(pass), std::move(white), textures,
        std::make_unique<UiAtlas>(kAdvertPageSize, kAdvertMaxPages), kAdvertTextCapacity));
}

OverlayRenderer::OverlayRenderer(std::unique_ptr<QuadPass> pass,
                                 std::unique_ptr<TextureCache> ownTextures, TextureCache* textures,
                                 std::unique_ptr<UiAtlas> atlas, std::size_t textCapacity)
    : pass_(std::move(pass)),
      atlas_(std::move(atlas)),
      ownTextures_(std::move(ownTextures)),
      textures_(*textures),
      text_(std::make_unique<TextCache>(textCapacity, atlas_.get())) {
    // Labels evicted this frame may still be queued: they are drawn before their texels change.
    atlas_->onReuse([this] { pass_->flush(); });
    const UiAtlas::Slot slot = atlas_->allocate({1, 1}, kSpriteMargin);
    if (slot.valid()) {
        atlas_->copyTexture(slot, textures_.white().id);
        white_ = atlas_->image(slot);
        white_.uvMin = white_.uvMax = (white_.uvMin + white_.uvMax) * 0.5f;
    } else {
        white_ = {textures_.white().id, 1, 1, glm::vec2(0.5f), glm::vec2(0.5f)};
    }
}

const AtlasImage& OverlayRenderer::sprite(const Texture& texture) {
    auto [it, inserted] = sprites_.try_emplace(texture.id);
    if (!inserted) return it->second;
    AtlasImage& image = it->second;
    image = {texture.id, texture.width, texture.height};
    if (texture.width > kMaxAtlasSprite || texture.height > kMaxAtlasSprite) return image;
    const UiAtlas::Slot slot = atlas_->allocate({texture.width, texture.height}, kSpriteMargin);
    if (!slot.valid()) return image;  // the pages are full: drawn from its own texture
    // Pictures stay for the renderer's life: their slots are never released.
    atlas_->copyTexture(slot, texture.id);
    image = atlas_->image(slot);
    return image;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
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
    if (t == nullptr) {
        pass_->quad(item.min, item.min + glm::vec2{item.size.x * fill, item.size.y}, white_.uvMin,
                    white_.uvMax, white_.texture, item.color);
        return;
    }
    const AtlasImage& image = sprite(*t);
    const glm::vec2 uvSpan = image.uvMax - image.uvMin;
    if (item.border != glm::vec4(0.0f)) {
        // Panels are drawn whole; filling is for bars, which are not sliced.
        const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        for (const ImagePiece& p :
             nineSlice({item.min, item.size}, size, item.border, item.borderScale))
            pass_->quad(p.rect.min, p.rect.max(), image.uvMin + p.uvMin * uvSpan,
                        image.uvMin + p.uvMax * uvSpan, image.texture, item.color);
        return;
    }
    const glm::vec2 size{item.size.x * fill, item.size.y};
    pass_->quad(item.min, item.min + size, image.uvMin,
                image.uvMin + glm::vec2{fill, 1.0f} * uvSpan, image.texture, item.color);
}

void OverlayRenderer::drawText(const OverlayItem& item) {
    if (item.text.empty()) return;
    // The text fits its element: it shrinks, wraps or ends with an ellipsis rather than spill.
    const glm::ivec2 box{static_cast<int>(std::floor(item.size.x)),
                         static_cast<int>(std::floor(item.size.y))};
    const AtlasImage* t = text_->get(item.text, item.pixelSize, box, item.align.x);
    if (t == nullptr) return;
    const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
    // On whole pixels, so the glyphs stay sharp.
    const glm::vec2 min = glm::round(item.min + (item.size - size) * item.align);
    pass_->quad(min, min + size, t->uvMin, t->uvMax, t->texture, item.color);
}

}  // namespace engine
