#pragma once
// Counts the draw calls this process makes through OpenGL, whoever makes them (the 3D view, the
// interface, adverts), by standing in front of the driver's draw entry points. For --stats and
// the benchmarks; costs an increment per draw. The page counts none (render/web/DrawCounter.cpp).

#include <cstdint>

namespace engine::draw_counter {

// Starts counting. Needs a current OpenGL context the first time; later calls do nothing.
void install();
// Draw calls made since install().
std::uint64_t count();
// Benchmarks only: with `skip`, draws are counted but not handed to the driver, so what is
// timed is the engine's own work without the rasterising.
void setSkipDraws(bool skip);

}  // namespace engine::draw_counter
