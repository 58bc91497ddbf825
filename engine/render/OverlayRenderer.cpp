#include "engine/render/OverlayRenderer.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/render/QuadPass.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// An advert shows a handful of strings; more than this in the cache is a leak, not a need.
constexpr std::size_t kTextCapacity = 32;

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(std::string& error) {
    auto pass = QuadPass::create(error);
    if (!pass) return nullptr;
    return std::unique_ptr<OverlayRenderer>(new OverlayRenderer(std::move(pass)));
}

OverlayRenderer::OverlayRenderer(std::unique_ptr<QuadPass> pass)
    : pass_(std::move(pass)),
      white_(std::make_unique<TextureCache>("")),
      text_(std::make_unique<TextCache>(kTextCapacity)) {}

OverlayRenderer::~OverlayRenderer() = default;

void OverlayRenderer::draw(const Overlay& overlay, glm::ivec2 screenSize) {
    if (overlay.empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    pass_->begin(screenSize);
    const glm::vec2 uv0{0.0f}, uv1{1.0f};
    for (const OverlayItem& item : overlay) {
        if (item.kind == OverlayItem::Kind::Rect) {
            if (item.size.x > 0.0f && item.size.y > 0.0f)
                pass_->quad(item.min, item.min + item.size, uv0, uv1, white_->white().id,
                            item.color);
            continue;
        }
        const Texture* t = text_->get(item.text, item.pixelSize);
        if (t == nullptr) continue;
        const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        // Centred, on whole pixels so the glyphs stay sharp.
        const glm::vec2 min = glm::round(item.min + (item.size - size) * 0.5f);
        pass_->quad(min, min + size, uv0, uv1, t->id, item.color);
    }
    pass_->end();
}

}  // namespace engine
