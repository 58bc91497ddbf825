// A page entrance of 40 elements (eight in each moving group and eight cleared images). Goals:
// starting it under 50 us, each frame of it under 20 us, and no allocation per frame once
// started (allocs/iter counts inside the timed bodies only).

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PageTweenClasses.h"

namespace {

constexpr int kPerGroup = 8;
constexpr float kFrame = 1.0f / 60.0f;

struct Page {
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    game::Menu_TweenUI* page = nullptr;

    Page() {
        tweens.reserve(256);
        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& root = world.createObject("Page", &canvas);
        root.addComponent<engine::RectTransform>().size = {1920, 1080};
        root.setActive(false);
        page = &root.addComponent<game::Menu_TweenUI>();
        auto element = [&](const std::string& name, int i) -> engine::GameObject& {
            engine::GameObject& o = world.createObject(name + std::to_string(i), &root);
            o.addComponent<engine::RectTransform>().size = {100, 100};
            o.transform().setLocalPosition({-800.0f + 40.0f * static_cast<float>(i), 0, 0});
            return o;
        };
        for (int i = 0; i < kPerGroup; ++i) {
            page->MoveObj.emplace_back(&element("Down", i));
            page->ScaleObj.emplace_back(&element("Grow", i));
            page->MoveObj_FromDown.emplace_back(&element("Up", i));
            page->MoveObj_FromLeft.emplace_back(&element("Left", i));
            page->MoveObj_FromRight.emplace_back(&element("Right", i));
            page->AlphaObjs.emplace_back(&element("Image", i).addComponent<engine::Image>());
        }
        root.setActive(true);
        world.step(kFrame);  // the first entrance, so every element has its authored place
    }
};

void BM_PageEntranceStart(benchmark::State& state) {
    Page p;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        p.page->Call_TweenIn();
        allocs += scope.count();
        state.PauseTiming();
        p.tweens.stopAll();
        state.ResumeTiming();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageEntranceStart)->Unit(benchmark::kMicrosecond);

// One frame of the tweens while the entrance runs (the whole entrance takes about 2.1 s: the
// frames measured start over every 120 frames).
void BM_PageEntranceFrame(benchmark::State& state) {
    Page p;
    p.page->Call_TweenIn();
    int frame = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        p.tweens.update(kFrame);
        allocs += scope.count();
        if (++frame == 120) {
            state.PauseTiming();
            frame = 0;
            p.page->Call_TweenIn();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageEntranceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
