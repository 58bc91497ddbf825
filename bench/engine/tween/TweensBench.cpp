// Tween costs. Goals: 64,000 concurrent position tweens stepped in under 1.5 ms per frame and
// within 2x of BM_EaseBaseline (a plain loop over a flat array doing the same eases and writing
// the same vectors, without objects); a tween start under 200 ns; no allocation per start or per
// frame once warm (the allocs/iter counters, which count inside the timed bodies only: the
// framework itself allocates now and then between iterations).

#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;

constexpr int kTweens = 64000;
constexpr float kFrame = 1.0f / 60.0f;

Ease curveFor(int i, bool mixed) {
    return mixed ? static_cast<Ease>(i % engine::kEaseCount) : Ease::EaseOutExpo;
}

// Two-second legs, a little apart so the tweens do not all turn round in the same frame.
float legFor(int i) {
    return 2.0f + 0.01f * static_cast<float>(i % 50);
}

glm::vec3 targetFor(int i) {
    const auto f = static_cast<float>(i);
    return {f * 0.01f, 1.0f + f * 0.001f, -f * 0.02f};
}

void BM_TweenFrame(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    const bool local = state.range(1) != 0;
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject& o = world.createObject("Bottle");
        tweens.moveTo(o, targetFor(i),
                      {.time = legFor(i),
                       .ease = curveFor(i, mixed),
                       .loop = engine::LoopType::PingPong,
                       .local = local});
    }
    // The first steps start every tween; after them the pool is warm.
    for (int i = 0; i < 3; ++i)
        tweens.update(kFrame);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        tweens.update(kFrame);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
// Arguments: all 33 curves rather than the default one; parent-space rather than world-space
// positions (props mostly move in their parent's space, which skips the parent lookup).
BENCHMARK(BM_TweenFrame)
    ->ArgNames({"mixed", "local"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// The same arithmetic with nothing around it: ping-pong legs, the curve, the mix, a write.
void BM_EaseBaseline(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    struct Flat {
        float elapsed;
        float duration;
        Ease ease;
        bool reverse;
        glm::vec3 from;
        glm::vec3 to;
    };
    std::vector<Flat> flat;
    flat.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        flat.push_back({0.0f, legFor(i), curveFor(i, mixed), false, glm::vec3(0.0f), targetFor(i)});
    }
    std::vector<glm::vec3> out(flat.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < flat.size(); ++i) {
            Flat& f = flat[i];
            f.elapsed += kFrame;
            if (f.elapsed >= f.duration) {
                f.elapsed -= f.duration;
                f.reverse = !f.reverse;
            }
            float p = f.elapsed / f.duration;
            if (f.reverse) p = 1.0f - p;
            out[i] = glm::mix(f.from, f.to, engine::ease(f.ease, p));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EaseBaseline)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One request with typed arguments and a completion handler by name, then its stop, so the pool
// stays at its warm size.
void BM_TweenStart(benchmark::State& state) {
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    tweens.reserve(16);
    engine::GameObject& o = world.createObject("Button");
    const auto start = [&] {
        return tweens.moveTo(o, engine::Axes::y(0.5f),
                             {.time = 0.25f,
                              .delay = 0.1f,
                              .ease = Ease::EaseOutCirc,
                              .local = true,
                              .onComplete = "Call_TweenOut"});
    };
    tweens.stop(start());
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        const engine::TweenId id = start();
        benchmark::DoNotOptimize(id);
        tweens.stop(id);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenStart);

// The same request through an argument table, as the game's prop scripts make it.
void BM_TweenStartTable(benchmark::State& state) {
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    tweens.reserve(16);
    engine::GameObject& o = world.createObject("Button");
    engine::GameObject& target = world.createObject("Mover");
    const auto start = [&] {
        return tweens.moveTo(o, {{"y", 0.5f},
                                 {"time", 0.25f},
                                 {"delay", 0.1f},
                                 {"islocal", true},
                                 {"easetype", "easeOutCirc"},
                                 {"oncomplete", "Call_TweenOut"},
                                 {"oncompletetarget", target}});
    };
    tweens.stop(start());
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        const engine::TweenId id = start();
        benchmark::DoNotOptimize(id);
        tweens.stop(id);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenStartTable);

// Requests for 1,024 objects that already run a move, then the step that starts them: the
// replacement check, the start values and the first write included. Time per tween.
void BM_TweenStartAndReplace(benchmark::State& state) {
    constexpr int kBatch = 1024;
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::install(world);
    tweens.reserve(2 * kBatch);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < kBatch; ++i)
        objects.push_back(&world.createObject("Prop"));
    float x = 1.0f;
    const auto batch = [&] {
        x = -x;
        for (engine::GameObject* o : objects) {
            tweens.moveTo(*o, engine::Axes::x(x), {.time = 1.0f, .ease = Ease::Linear});
        }
        tweens.update(kFrame);
    };
    batch();
    batch();
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const bench::AllocScope scope;
        batch();
        allocs += scope.count();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["s/tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStartAndReplace)->Unit(benchmark::kMicrosecond);

}  // namespace
