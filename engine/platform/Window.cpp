#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>

#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<Window> Window::open(const Config& config, std::string& error) {
    // Players leave the game running between rounds; the screen must not blank meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Ctrl-C is the app's to handle, the same with or without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The frame loop turns touches and clicks into input itself, so SDL's mirrors of one as the
    // other only make doubles (they are filtered too, in case a platform ignores the hint).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. The reset first clears whatever an earlier window asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    SDL_Window* window = SDL_CreateWindow(
        config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.size.x,
        config.size.y,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (config.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u));
    if (window == nullptr) {
        // The message is taken before the clean-up, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the object owns both handles: the early return below cleans up through the
    // destructor, and doing it by hand as above would free them twice.
    std::unique_ptr<Window> result(new Window(window, context));
    // The version is ten times the major number plus the minor, so 3.0 is 30. The query needs a
    // current context, which SDL_GL_CreateContext has just made this one.
    if (epoxy_gl_version() < 30) {
        error = "the OpenGL context is older than ES 3.0";
        return nullptr;
    }
    // Without vsync the frame loop simply runs faster; that is no reason to stop.
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync) {
        log::info(std::string("no vsync: ") + SDL_GetError());
    }
    SDL_DisableScreenSaver();
    return result;
}

Window::~Window() {
    // The reverse of the order in open(): the context goes before its window, and the video system
    // last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::present() {
    // The back buffer's contents are undefined after the swap, so a capture has to read them
    // before this.
    SDL_GL_SwapWindow(window_);
}

// Returns four bytes per pixel in RGBA order, top row first, and sets `size` even when the result
// is empty. It leaves framebuffer 0 bound and the pack alignment at 1.
std::vector<std::uint8_t> Window::readPixels(glm::ivec2& size) const {
    size = drawableSize();
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must be packed to match the buffer. An alignment of 8 left from elsewhere would pad a
    // row 3 pixels wide from 12 bytes to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> swap(row);
    // Rows are swapped in pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
        std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

bool Window::saveScreenshot(const std::string& path, std::string& error) const {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> pixels = readPixels(size);
    if (pixels.empty()) {
        error = "the window has no pixels to save";
        return false;
    }
    // The alpha of the back buffer means nothing on screen; the picture is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // The surface uses the memory of `pixels` without copying it, so the vector must outlive it
    // and stay unresized. RGBA32 names the byte order in memory, which matches what GL wrote on
    // any endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32,
                                                              size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write '") + path + "': " + IMG_GetError();
    // Releases the surface alone; the pixels still belong to the vector.
    SDL_FreeSurface(surface);
    return ok;
}

void Window::showError(const std::string& title, const std::string& text) const {
    // Blocks until the player dismisses the box. A failure is only logged, as the caller is
    // already reporting an error.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) != 0) {
        log::warn(std::string("cannot show a message box: ") + SDL_GetError());
    }
}

}  // namespace engine
