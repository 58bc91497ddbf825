#include <emscripten/emscripten.h>

#include "engine/platform/Window.h"

namespace engine {

// In a page the canvas is the display, there from the start; under Node.js (the wasm build's
// headless twin) there is none.
// The body is JavaScript, which clang-format would break.
// clang-format off
bool Window::displayNamed() {
    return EM_ASM_INT({ return typeof document !== 'undefined' ? 1 : 0; }) != 0;
}
// clang-format on

}  // namespace engine
