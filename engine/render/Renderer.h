#pragma once
// Draws a world: every enabled camera in order of depth (a camera with clearDepthOnly draws
// over what the earlier ones drew), lit by the world's lights, then the UI canvases on top.
// Opaque meshes first, then transparent ones back to front without writing depth.
//
// Objects are drawn in batches, one draw per mesh and picture, with what differs between them
// (matrices, colours, the point lights that reach them) per instance. Meshes outside a camera's
// view are skipped; opaque batches go front to back, glass back to front, a run of glass of
// one mesh as one batch (each object's far side, then its near side). Round shapes that cover
// few pixels are drawn with fewer segments.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class World;
class Camera;

class Renderer {
public:
    // Needs the OpenGL ES 3.0 context current on this thread. Null with `error` set when
    // the context cannot do what the renderer needs.
    static std::unique_ptr<Renderer> create(World& world, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws every enabled camera of the world, then the UI canvases, into the current
    // framebuffer of `drawableSize` pixels.
    void drawFrame(glm::ivec2 drawableSize);

    // Waits until the driver has drawn everything asked of it so far, for timing a frame.
    void finish();

    // Far round shapes (spheres, cylinders, capsules, lathes) are drawn with fewer segments
    // while the difference stays under a pixel; off draws every shape with its own, to compare.
    void setLevelOfDetail(bool on);

    // Meshes built so far, not counting the coarser ones of far shapes; renderers with the
    // same shape share one.
    std::size_t meshCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
