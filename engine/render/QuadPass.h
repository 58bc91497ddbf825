#pragma once
// The flat 2D pass the UI and the advert overlay both draw with: textured, tinted quads in
// screen pixels (origin top left), blended in the order given, ignoring depth. Needs a current
// GL context for its whole life.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

class Shader;

class QuadPass {
public:
    // Null with `error` set when its shader does not build.
    static std::unique_ptr<QuadPass> create(std::string& error);
    ~QuadPass();
    QuadPass(const QuadPass&) = delete;
    QuadPass& operator=(const QuadPass&) = delete;

    // Sets the GL state for a framebuffer of `screenSize` pixels; quads go between begin and end.
    void begin(glm::ivec2 screenSize);
    // From `min` to `max` (pixels), showing `uvMin`..`uvMax` of `texture`.
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, unsigned int texture,
              const Color& color);
    // Puts back the depth state the 3D passes expect.
    void end();

private:
    explicit QuadPass(std::unique_ptr<Shader> shader);

    std::unique_ptr<Shader> shader_;
    int screenUniform_ = -1;
    int colorUniform_ = -1;
    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
};

}  // namespace engine
