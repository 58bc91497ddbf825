#pragma once
// Draws an Overlay (engine/core/Overlay.h) over whatever the frame holds: rectangles plain or
// with their pictures (nine-sliced or filled) and lines of text, in screen pixels, blended, in
// list order, ignoring depth. The interface is drawn with it after the 3D view, and adverts
// cover the frozen game with it. Pictures (copied in on first use), labels and the plain white
// share the pages of one atlas, so a screen draws in a few calls: one per run of items on the
// same page. Needs a current GL context for its whole life.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Overlay.h"
#include "engine/render/UiAtlas.h"

namespace engine {

class QuadPass;
class TextCache;
struct Texture;
class TextureCache;

class OverlayRenderer {
public:
    // Draws pictures from `textures`, which must outlive it. Null with `error` set when its
    // shader does not build.
    static std::unique_ptr<OverlayRenderer> create(TextureCache& textures, std::string& error);
    // Draws without pictures (items with a sprite draw their plain colour), with room for the
    // handful of strings an advert shows.
    static std::unique_ptr<OverlayRenderer> create(std::string& error);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Into the current framebuffer of `screenSize` pixels.
    void draw(const Overlay& overlay, glm::ivec2 screenSize);
    TextCache& text() { return *text_; }

private:
    OverlayRenderer(std::unique_ptr<QuadPass> pass, std::unique_ptr<TextureCache> ownTextures,
                    TextureCache* textures, std::unique_ptr<UiAtlas> atlas,
                    std::size_t textCapacity);
    void drawRect(const OverlayItem& item);
    void drawText(const OverlayItem& item);
    // The picture as the atlas holds it, or as its own texture when it is too large for a page.
    const AtlasImage& sprite(const Texture& texture);

    std::unique_ptr<QuadPass> pass_;
    std::unique_ptr<UiAtlas> atlas_;
    std::unique_ptr<TextureCache> ownTextures_;  // when made without pictures: a white texel
    TextureCache& textures_;                     // ownTextures_ or the renderer's cache
    std::unique_ptr<TextCache> text_;
    std::unordered_map<unsigned int, AtlasImage> sprites_;  // by the picture's texture
    AtlasImage white_;  // uvMin = uvMax: the middle of a white texel
};

}  // namespace engine
