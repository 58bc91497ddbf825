#pragma once
// Draws an Overlay (engine/core/Overlay.h) over whatever the frame holds: plain rectangles and
// lines of text in screen pixels, blended, in list order, ignoring depth. Adverts cover the
// frozen game with it. Needs a current GL context for its whole life.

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
    // Null with `error` set when its shader does not build.
    static std::unique_ptr<OverlayRenderer> create(std::string& error);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Into the current framebuffer of `screenSize` pixels.
    void draw(const Overlay& overlay, glm::ivec2 screenSize);

private:
    explicit OverlayRenderer(std::unique_ptr<QuadPass> pass);

    std::unique_ptr<QuadPass> pass_;
    std::unique_ptr<TextureCache> white_;  // only for its white texel
    std::unique_ptr<TextCache> text_;
};

}  // namespace engine
