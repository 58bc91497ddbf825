// The page's draw counter: emscripten binds the GL entry points straight to WebGL, with no
// pointer to stand in front of, so the page counts no draws (--stats reports 0) and the
// benchmarks that skip draws run on the desktop only.
#include "engine/render/DrawCounter.h"

#include "engine/log/Log.h"

namespace engine::draw_counter {

void install() {
    static bool said = false;
    if (!said) log::info("draw calls are not counted in the page");
    said = true;
}

std::uint64_t count() {
    return 0;
}

void setSkipDraws(bool /*skip*/) {}

}  // namespace engine::draw_counter
