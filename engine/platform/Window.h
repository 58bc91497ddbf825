#pragma once
// The game's one window with its OpenGL ES 3.0 context, current on the thread that opened it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

class Window {
public:
    struct Config {
        std::string title;
        glm::ivec2 size{1280, 720};  // landscape 16:9; the player may resize it
        bool vsync = true;
        bool fullscreen = false;  // fills the screen at the desktop's own resolution
    };

    // True when the environment names a display server a window could appear on.
    static bool displayNamed();
    // Null with `error` set when no window or no GL ES 3.0 context can be had.
    static std::unique_ptr<Window> open(const Config& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // In SDL's coordinates, which mouse events use.
    glm::ivec2 size() const;
    // In pixels: what the game draws into and what touches are measured in.
    glm::ivec2 drawableSize() const;

    void present();

    // The back buffer's pixels as RGBA rows from the top, as the player saw the last frame.
    // Call before present() (the back buffer is undefined after a swap).
    std::vector<std::uint8_t> readPixels(glm::ivec2& size) const;
    // Writes readPixels() as a PNG. False with `error` set when the file cannot be written.
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // Shows a modal error box over the window with `title` and one line of `text`, until the
    // player dismisses it. Logs a warning when the system cannot show one.
    void showError(const std::string& title, const std::string& text) const;

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
};

}  // namespace engine
