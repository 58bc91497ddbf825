// Frame costs of the world. BM_FrameDispatch steps a world of 1,000 objects with three updating
// components each; BM_PlainVirtualLoop calls onUpdate on the same 3,000 components from a plain
// vector, the floor any dispatch can reach. Goal: a frame's per-component cost within 2x of the
// plain loop, and no heap allocation per frame once warm (allocs_per_frame == 0), also with
// repeating timed calls and waiting routines.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"

namespace {

constexpr int kObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// Three classes, so the calls are not all to one target.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void onUpdate() override { angle = angle * 0.999f + 0.5f; }
};
struct Counter : engine::Component {
    std::uint32_t n = 0;
    void onUpdate() override { n = n * 1664525u + 1013904223u; }
};
struct Drifter : engine::Component {
    float x = 1.0f;
    void onUpdate() override { x = x < 100.0f ? x + 0.01f : 1.0f; }
};

// Timed calls and routines in steady use.
struct Busy : engine::Component {
    int ticks = 0;
    bool flag = false;
    static void describe(engine::TypeBuilder<Busy>& t) { t.method("Tick", &Busy::tick); }
    void tick() {
        ++ticks;
        flag = !flag;
    }
    engine::Routine loop() {
        for (;;) {
            co_await engine::wait(0.05);
            co_await engine::nextFrame();
            co_await engine::waitUntil([this] { return flag; });
            ++ticks;
        }
    }
};

struct Scene {
    engine::World world;
    std::vector<engine::Component*> components;

    Scene() {
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject& o = world.createObject(std::to_string(i));
            components.push_back(&o.addComponent<Spinner>());
            components.push_back(&o.addComponent<Counter>());
            components.push_back(&o.addComponent<Drifter>());
        }
        for (int i = 0; i < 3; ++i)
            world.step(kFrame);  // starts, and first-frame growth
    }
};

void BM_FrameDispatch(benchmark::State& state) {
    Scene scene;
    const bench::AllocScope allocs;
    for (auto _ : state) {
        scene.world.step(kFrame);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs.count()) / frames;
    state.counters["ns_per_component"] =
        benchmark::Counter(frames * static_cast<double>(scene.components.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(scene.components.front());
}
BENCHMARK(BM_FrameDispatch);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    const std::vector<engine::Component*>& components = scene.components;
    for (auto _ : state) {
        for (engine::Component* c : components)
            c->onUpdate();
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ns_per_component"] =
        benchmark::Counter(frames * static_cast<double>(components.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop);

// The same world plus 200 components with a repeating timed call each and 50 routines cycling
// through their waits.
void BM_FrameWithTimersAndRoutines(benchmark::State& state) {
    Scene scene;
    std::vector<Busy*> busy;
    for (int i = 0; i < 200; ++i) {
        Busy& b = scene.world.createObject(std::to_string(i)).addComponent<Busy>();
        b.invokeRepeating("Tick", 0.01f * static_cast<float>(i % 7), 0.05f);
        if (i < 50) b.startRoutine(b.loop());
        busy.push_back(&b);
    }
    // Warm up past every wait kind so their buffers have grown.
    for (int i = 0; i < 60; ++i)
        scene.world.step(kFrame);
    const bench::AllocScope allocs;
    for (auto _ : state) {
        scene.world.step(kFrame);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(busy.front()->ticks);
}
BENCHMARK(BM_FrameWithTimersAndRoutines);

struct Waiter : engine::Component {
    int fired = 0;
    static void describe(engine::TypeBuilder<Waiter>& t) {
        t.method("A", &Waiter::fire).method("B", &Waiter::fire).method("C", &Waiter::fire);
    }
    void fire() { ++fired; }
};

constexpr int kPendingCalls = 10000;
constexpr int kWaiters = 1000;

// A frame step with state.range(0) timed calls pending (none coming due).
void BM_PendingTimedCalls(benchmark::State& state) {
    engine::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.push_back(&world.createObject(std::to_string(i)).addComponent<Waiter>());
    }
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < state.range(0); ++i) {
        waiters[static_cast<std::size_t>(i % kWaiters)]->invoke(names[i % 3],
                                                                1.0e9f + static_cast<float>(i));
    }
    world.step(kFrame);
    const bench::AllocScope allocs;
    for (auto _ : state) {
        world.step(kFrame);
    }
    state.counters["pending"] = static_cast<double>(world.scheduler().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PendingTimedCalls)->Arg(0)->Arg(kPendingCalls);

// Scheduling 10,000 timed calls across 1,000 components; the calls are fired off untimed.
void BM_ScheduleTimedCalls(benchmark::State& state) {
    engine::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.push_back(&world.createObject(std::to_string(i)).addComponent<Waiter>());
    }
    const char* names[] = {"A", "B", "C"};
    for (auto _ : state) {
        for (int i = 0; i < kPendingCalls; ++i) {
            waiters[static_cast<std::size_t>(i % kWaiters)]->invoke(
                names[i % 3], 0.001f * static_cast<float>(i % 10));
        }
        state.PauseTiming();
        world.step(0.1f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPendingCalls);
}
BENCHMARK(BM_ScheduleTimedCalls);

}  // namespace
