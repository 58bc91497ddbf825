// One frame of a 300-prop scene (boxes, spheres, cylinders, glass bottles with a virus each)
// under two lights, with the weapon camera and a canvas of buttons and labels on top, drawn
// into a 1280x720 offscreen framebuffer and finished. Skipped when there is no display.

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/support/AllocCounter.h"
#include "bench/support/Display.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestSupport.h"

namespace {

// Builds a fixed scene once, then times how long the renderer takes to draw it. buildScene fills
// the world before the renderer is created over it, and the benchmark never steps the world, so
// the timed frames draw the same objects. One untimed frame comes first, and the draw calls are
// counted on one more frame after the loop, where they cost the timing nothing.
constexpr int kProps = 300;
constexpr int kWidth = 1280, kHeight = 720;

void buildScene(engine::World& world) {
    auto& cam = world.createObject("Main Camera").addComponent<engine::Camera>();
    cam.gameObject().setTag("MainCamera");
    // Masks hold one bit per layer: the weapon camera's 2 is 1 << 1, matching the gun's layer 1,
    // while this camera's 1 leaves the gun out.
    cam.cullingMask = 1;
    cam.transform().setPosition({0, 3, -12});
    cam.transform().lookAt({0, 0, 10});
    auto& weapon = world.createObject("Weapon", &cam.gameObject()).addComponent<engine::Camera>();
    weapon.depth = 1;
    weapon.clearDepthOnly = true;
    weapon.cullingMask = 2;
    auto& gun =
        world.createObject("Gun", &weapon.gameObject()).addComponent<engine::MeshRenderer>();
    gun.size = {0.1f, 0.15f, 0.5f};
    gun.layer = 1;
    gun.transform().setLocalPosition({0.3f, -0.25f, 0.6f});

    world.createObject("Sun").addComponent<engine::Light>().transform().setEulerAngles({50, 30, 0});
    auto& lamp = world.createObject("Lamp").addComponent<engine::Light>();
    lamp.type = engine::LightType::Point;
    lamp.transform().setPosition({0, 3, 5});

    const engine::MeshShape shapes[] = {engine::MeshShape::Box, engine::MeshShape::Sphere,
                                        engine::MeshShape::Cylinder, engine::MeshShape::Lathe};
    for (int i = 0; i < kProps; ++i) {
        auto& r = world.createObject("Prop").addComponent<engine::MeshRenderer>();
        // 300 props over four shapes gives 75 of each. As 20 is a multiple of 4, each column of
        // the grid holds a single shape.
        r.shape = shapes[i % 4];
        r.size = {0.5f, 0.5f, 0.5f};
        r.radius = 0.25f;
        r.height = 0.6f;
        // Red climbs from 0.2 to 0.798 at i = 299, so no two props share a colour and the value
        // stays below 1.
        r.color = {0.2f + 0.002f * static_cast<float>(i), 0.5f, 0.7f, 1.0f};
        if (r.shape == engine::MeshShape::Lathe) {
            // The outline starts and ends at x = 0, on the axis, which closes the bottle at its
            // base and top.
            r.profile = {{0, 0}, {0.2f, 0}, {0.2f, 0.4f}, {0.08f, 0.6f}, {0.08f, 0.8f}, {0, 0.8f}};
            r.transparent = true;
            r.color.a = 0.4f;
        }
        // Rows of 20: x runs from -10 to 9 and z from 0 to 21 over 15 rows. Prop 47 lands at x =
        // -3, z = 3.
        r.transform().setPosition(
            {static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 1.5f});
    }

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < 8; ++i) {
        auto& button = world.createObject("Button", &canvas);
        button.addComponent<engine::RectTransform>().size = {300, 100};
        // Centres run from -700 to 700 in steps of 200, so the 300-wide buttons overlap their
        // neighbours by 100.
        button.transform().setLocalPosition({-700.0f + 200.0f * static_cast<float>(i), -400, 0});
        button.addComponent<engine::Image>().color = {0.2f, 0.4f, 0.8f, 0.9f};
        auto& label = world.createObject("Label", &button);
        auto& rt = label.addComponent<engine::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.size = {0, 0};
        label.addComponent<engine::Text>().text = "Button " + std::to_string(i);
    }
}

void BM_RenderFrame300Props(benchmark::State& state) {
    if (!bench::requireDisplay(state)) return;
    // The drawing tests' hidden window and offscreen framebuffer.
    render_test::GlContext gl(kWidth, kHeight);
    // SkipWithError does not leave the function, so each failed check must return by itself.
    if (!gl.ok()) {
        state.SkipWithError(("no GL ES 3.0 context: " + gl.error()).c_str());
        return;
    }
    std::string error;
    engine::World world;
    buildScene(world);
    // Locals are destroyed in reverse order: the renderer goes before the world it was made from,
    // and both go while the GL context still lives.
    auto renderer = engine::Renderer::create(world, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->drawFrame({kWidth, kHeight});  // warm: meshes and text built
    // Waits out the warm frame, or its remaining GPU work would be charged to the first timed one.
    glFinish();
    const bench::AllocScope allocs;
    for (auto _ : state) {
        renderer->drawFrame({kWidth, kHeight});
        // GL calls may return before their work is done; waiting here puts the rasterising inside
        // the measured time.
        glFinish();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocs.count()) / static_cast<double>(state.iterations()));
    state.counters["meshes"] = static_cast<double>(renderer->meshCount());
    // The counter is a running total, so one frame's draws are the difference: 900 before and 1250
    // after would give 350.
    const std::uint64_t before = engine::draw_counter::count();
    renderer->drawFrame({kWidth, kHeight});
    state.counters["draws"] = static_cast<double>(engine::draw_counter::count() - before);
}
BENCHMARK(BM_RenderFrame300Props)->Unit(benchmark::kMillisecond);

}  // namespace
