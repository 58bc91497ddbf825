/*
 * Tells from the environment alone whether an X11 or Wayland display is named.
 */
#include <cstdlib>

#include "engine/platform/Window.h"

namespace engine {

bool Window::displayNamed() {
    const auto named = [](const char* var) {
        const char* v = std::getenv(var);
        // Set but empty counts as unset.
        return v != nullptr && v[0] != '\0';
    };
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

}  // namespace engine
