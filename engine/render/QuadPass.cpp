/*
 * Queues textured, tinted rectangles as corner data on the CPU and sends them to OpenGL in
 * batches. The constructor records the vertex layout and a fixed index list once, so a batch
 * uploads only its corners. Each frame begin sets the state, quad appends corners and flushes when
 * the texture changes or the batch is full, and end draws the rest. flush relies on the program,
 * vertex array and array buffer that begin bound, so other GL code run in between must leave them
 * bound.
 */
#include "engine/render/QuadPass.h"

#include <epoxy/gl.h>

#include "engine/render/Shader.h"

namespace engine {

namespace {

// On an 800 by 600 screen, pixel (200, 150) lands at (-0.5, 0.5): y is flipped because clip space
// points up.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // Pixels, origin top left, to clip space.
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
// Full precision: a page of 2048 texels needs more than half floats to address one.
in highp vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

// Two for position, two for uv, four for colour; the attribute offsets and the order quad appends
// in must agree with this.
constexpr int kFloatsPerCorner = 8;
// Quads per draw call at most: their corners are numbered by 16-bit indices.
constexpr int kMaxQuads = 65536 / 4;

}  // namespace

std::unique_ptr<QuadPass> QuadPass::create(std::string& error) {
    auto shader = Shader::create(kVertex, kFragment, error);
    if (!shader) return nullptr;
    return std::unique_ptr<QuadPass>(new QuadPass(std::move(shader)));
}

QuadPass::QuadPass(std::unique_ptr<Shader> shader) : shader_(std::move(shader)) {
    screenUniform_ = shader_->uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = kFloatsPerCorner * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    // Two triangles per quad, the same for every batch.
    std::vector<unsigned short> indices;
    indices.reserve(static_cast<std::size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // The last quad starts at corner 65532 and ends at 65535, the largest value an unsigned
        // short holds.
        const auto c = static_cast<unsigned short>(q * 4);
        for (const int i : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<unsigned short>(c + i));
    }
    // The vertex array remembers this binding, so it must be made while vao_ is bound; flush then
    // needs no index buffer of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    vertices_.reserve(static_cast<std::size_t>(256) * 4 * kFloatsPerCorner);
}

QuadPass::~QuadPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void QuadPass::begin(glm::ivec2 screenSize) {
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where
    // weighting by source alpha would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_->id());
    glUniform2f(screenUniform_, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and flush uploads to whatever is
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    vertices_.clear();
}

void QuadPass::quad(glm::vec2 a, glm::vec2 b, glm::vec2 uvMin, glm::vec2 uvMax,
                    unsigned int texture, const Color& color) {
    // Flushing comes before batchTexture_ changes, since the queued corners are drawn with the old
    // one.
    if (texture != batchTexture_ ||
        vertices_.size() >= static_cast<std::size_t>(kMaxQuads) * 4 * kFloatsPerCorner)
        flush();
    batchTexture_ = texture;
    const float corners[4][4] = {{a.x, a.y, uvMin.x, uvMin.y},
                                 {b.x, a.y, uvMax.x, uvMin.y},
                                 {a.x, b.y, uvMin.x, uvMax.y},
                                 {b.x, b.y, uvMax.x, uvMax.y}};
    for (const auto& c : corners)
        vertices_.insert(vertices_.end(),
                         {c[0], c[1], c[2], c[3], color.r, color.g, color.b, color.a});
}

void QuadPass::flush() {
    if (vertices_.empty()) return;
    const auto corners = static_cast<GLsizei>(vertices_.size() / kFloatsPerCorner);
    // A fresh store each time, so the driver need not wait for the last batch to be drawn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // Three quads are 96 floats, so 12 corners and 18 indices.
    glDrawElements(GL_TRIANGLES, corners / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
}

// Depth writes must come back on, or a later depth clear would have no effect.
void QuadPass::end() {
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
