#include <emscripten/emscripten.h>

#include "engine/platform/Window.h"

namespace engine {

// In a page the canvas is the display, there from the start; under Node.js (the wasm build's
// headless twin) there is none.
bool Window::displayNamed() {
    return EM_ASM_INT({ return typeof document != = 'undefined' ? 1 : 0; }) != 0;
}

}  // namespace engine
