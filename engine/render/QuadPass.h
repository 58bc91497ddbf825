#pragma once
// The flat 2D pass the UI and the advert overlay both draw with: textured, tinted quads in
// screen pixels (origin top left), blended in the order given, ignoring depth. Consecutive quads
// on one texture are drawn together, in one call; a quad on another texture ends the batch, so
// the order given is the order painted. Needs a current GL context for its whole life.

#include <memory>
#include <string>
#include <vector>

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
    // Draws the quads queued so far.
    void flush();
    // Draws what is queued and puts back the depth state the 3D passes expect.
    void end();

private:
    explicit QuadPass(std::unique_ptr<Shader> shader);

    std::unique_ptr<Shader> shader_;
    int screenUniform_ = -1;
    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
    unsigned int ibo_ = 0;
    unsigned int batchTexture_ = 0;
    std::vector<float> vertices_;  // the batch: per corner x, y, u, v, r, g, b, a
};

}  // namespace engine
