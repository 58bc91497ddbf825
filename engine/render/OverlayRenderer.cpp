#include "engine/render/OverlayRenderer.h"

#include <cmath>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "engine/render/Shader.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiShader.h"

namespace engine {

namespace {

// An advert shows a handful of strings; more than this in the cache is a leak, not a need.
constexpr std::size_t kTextCapacity = 32;

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::create(std::string& error) {
    auto shader = Shader::create(uishader::kVertex, uishader::kFragment, error);
    if (!shader) return nullptr;
    return std::unique_ptr<OverlayRenderer>(new OverlayRenderer(std::move(shader)));
}

OverlayRenderer::OverlayRenderer(std::unique_ptr<Shader> shader)
    : shader_(std::move(shader)),
      white_(std::make_unique<TextureCache>("")),
      text_(std::make_unique<TextCache>(kTextCapacity)) {
    screenUniform_ = shader_->uniform("uScreen");
    colorUniform_ = shader_->uniform("uColor");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

OverlayRenderer::~OverlayRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void OverlayRenderer::draw(const Overlay& overlay, glm::ivec2 screenSize) {
    if (overlay.empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_->id());
    glUniform2f(screenUniform_, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const OverlayItem& item : overlay) {
        if (item.kind == OverlayItem::Kind::Rect) {
            if (item.size.x > 0.0f && item.size.y > 0.0f)
                drawQuad(item.min, item.size, white_->white().id, item.color);
            continue;
        }
        const Texture* t = text_->get(item.text, item.pixelSize);
        if (t == nullptr) continue;
        const glm::vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        // Centred, on whole pixels so the glyphs stay sharp.
        drawQuad(glm::round(item.min + (item.size - size) * 0.5f), size, t->id, item.color);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void OverlayRenderer::drawQuad(glm::vec2 min, glm::vec2 size, unsigned int texture,
                               const Color& color) {
    const glm::vec2 a = min, b = min + size;
    const float v[16] = {a.x, a.y, 0.0f, 0.0f, b.x, a.y, 1.0f, 0.0f,
                         a.x, b.y, 0.0f, 1.0f, b.x, b.y, 1.0f, 1.0f};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(colorUniform_, color.r, color.g, color.b, color.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace engine
