#include "engine/platform/Window.h"

namespace engine {

// The page's canvas is the display, there from the start.
bool Window::displayNamed() {
    return true;
}

}  // namespace engine
