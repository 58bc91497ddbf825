/*
 * Draws textured, tinted rectangles given in screen pixels, one draw call each. begin() sets the
 * viewport, blending, shader and buffers, quad() rewrites a single four-vertex buffer and draws
 * it, and end() closes the batch. quad() binds neither the program nor the buffers, so other code
 * must not change those bindings between begin() and end().
 */
#include "engine/render/QuadPass.h"

#include <epoxy/gl.h>

#include "engine/render/Shader.h"

namespace engine {

namespace {

// Pixel (0, 0) maps to clip (-1, 1) and the far corner, uScreen, to (1, -1); y is flipped because
// clip space points up.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    // Pixels, origin top left, to clip space.
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// uTexture is never set from C++: samplers start at unit 0, which begin() makes active.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * uColor;
}
)";

}  // namespace

std::unique_ptr<QuadPass> QuadPass::create(std::string& error) {
    auto shader = Shader::create(kVertex, kFragment, error);
    if (!shader) return nullptr;
    return std::unique_ptr<QuadPass>(new QuadPass(std::move(shader)));
}

QuadPass::QuadPass(std::unique_ptr<Shader> shader) : shader_(std::move(shader)) {
    screenUniform_ = shader_->uniform("uScreen");
    colorUniform_ = shader_->uniform("uColor");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for four vertices of x, y, u, v; the contents come with each quad.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

QuadPass::~QuadPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void QuadPass::begin(glm::ivec2 screenSize) {
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over alpha
    // 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_->id());
    glUniform2f(screenUniform_, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void QuadPass::quad(glm::vec2 a, glm::vec2 b, glm::vec2 uvMin, glm::vec2 uvMax,
                    unsigned int texture, const Color& color) {
    // Strip order: top left, top right, bottom left, bottom right, when a is the top left corner
    // and b the bottom right.
    const float v[16] = {a.x, a.y, uvMin.x, uvMin.y, b.x, a.y, uvMax.x, uvMin.y,
                         a.x, b.y, uvMin.x, uvMax.y, b.x, b.y, uvMax.x, uvMax.y};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(colorUniform_, color.r, color.g, color.b, color.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void QuadPass::end() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes come back on because the mask also governs glClear, which could not clear depth
    // otherwise.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
