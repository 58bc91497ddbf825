#pragma once
// Draws the UI canvases over the 3D scene, orthographic in screen pixels, in the order touches
// see them (canvases by sortOrder, then tree order): images (sprites tinted by colour, filled
// left to right up to fillAmount; no sprite draws a plain rectangle) and text. Needs a current
// GL context for its whole life.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class World;
class Canvas;
class GameObject;
class Image;
class Text;
class QuadPass;
class TextureCache;
class TextCache;
struct Color;
struct UiRect;

class UiRenderer {
public:
    // Null with `error` set when its shader does not build.
    static std::unique_ptr<UiRenderer> create(TextureCache& textures, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(World& world, glm::ivec2 screenSize);
    TextCache& text() { return *text_; }

private:
    UiRenderer(TextureCache& textures, std::unique_ptr<QuadPass> pass);
    void drawElement(GameObject& object, glm::vec2 screen);
    void drawImage(const Image& image, const UiRect& rect, float scale);
    void drawText(const Text& text, const UiRect& rect, float scale);
    // A textured quad: `rect` in screen pixels, `uvMax` the far corner of the texture used.
    void drawQuad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, unsigned int texture,
                  const Color& color);

    TextureCache& textures_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<QuadPass> pass_;
    std::vector<Canvas*> canvases_;  // kept for its capacity
};

}  // namespace engine
