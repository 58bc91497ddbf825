#pragma once
// Draws an Overlay (engine/core/Overlay.h) over whatever the frame holds: rectangles plain or
// with their pictures (nine-sliced or filled) and lines of text, in screen pixels, blended, in
// list order, ignoring depth. The interface is drawn with it after the 3D view, and adverts
// cover the frozen game with it. Needs a current GL context for its whole life.

#include <cstddef>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Overlay.h"

namespace engine {

class QuadPass;
class TextCache;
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
                    TextureCache* textures, std::unique_ptr<TextCache> text);
    void drawRect(const OverlayItem& item);
    void drawText(const OverlayItem& item);

    std::unique_ptr<QuadPass> pass_;
    std::unique_ptr<TextureCache> ownTextures_;  // when made without pictures: a white texel
    TextureCache& textures_;                     // ownTextures_ or the renderer's cache
    std::unique_ptr<TextCache> text_;
};

}  // namespace engine
