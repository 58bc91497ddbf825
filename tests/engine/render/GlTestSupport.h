/*
 * Creates a GL context on construction, binds an offscreen colour and depth framebuffer, and reads
 * single pixels back from it. A failed step stores its message and ends the setup, so callers
 * check ok() before drawing. Drawing and pixel() both rely on the context staying current and the
 * framebuffer staying bound after the constructor returns. The destructor undoes the steps that
 * succeeded, in reverse order.
 */
#pragma once
// A hidden window with an OpenGL ES 3.0 context and an offscreen framebuffer to draw into and
// read back, for the Gl* suites.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace render_test {

class GlContext {
public:
    // The early returns leave later handles null or zero, which is how the destructor knows what
    // was reached.
    GlContext(int width, int height) : width_(width), height_(height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        videoStarted_ = true;
        // SDL keeps these attributes globally, so values left by an earlier window are cleared
        // first. They must be set before the window is created.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The window's size doesn't limit the frames, since drawing goes to renderbuffers of width
        // by height.
        window_ = SDL_CreateWindow("gl test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error_ = SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error_ = SDL_GetError();
            return;
        }
        // Hidden windows may own no pixels, so draw into our own framebuffer.
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, rbo_);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            error_ = "offscreen framebuffer incomplete";
    }
    ~GlContext() {
        // GL names can only be deleted while their context is alive, so they go before the
        // context, and the context before its window.
        if (context_ != nullptr) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(2, rbo_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        // SDL counts subsystem starts, so this quits only if our own start succeeded.
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A copy would release the same window, context and GL objects twice.
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The message doubles as the status: an empty one means that setup finished.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    glm::ivec2 size() const { return {width_, height_}; }

    // The pixel at (x, y), origin top left like screen points.
    std::array<int, 4> pixel(int x, int y) const {
        std::uint8_t p[4] = {0, 0, 0, 0};
        // GL counts rows from the bottom, so y is flipped: with height 64, y = 10 reads row 53.
        glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

private:
    int width_, height_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0;
    GLuint rbo_[2] = {0, 0};
};

}  // namespace render_test
