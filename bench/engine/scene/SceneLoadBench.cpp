// Scene load cost. BM_LoadScene2000 loads a generated 2,000-object scene through
// SceneManager::loadNow: parse, build, wire references, attach (onCreate/onEnable). The goal is
// under 20 ms. Unloading the previous copy is kept out of the timing.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace {

// Generates a scene as JSON text, writes it with one prefab to a temporary folder, and times how
// long the scene manager takes to turn it into live objects. The component types exist to give the
// loader a spread of field kinds: numbers, a vector, an enum, a colour, a list, references and an
// event. Their registered names and described field names must match what the generator writes.
// Registration and both files have to be in place before the first load, which is untimed and
// checks the object count; each timed load then starts from a world whose scene objects were just
// removed.
enum class BenchMode { Idle, Patrol, Chase };

}  // namespace

// The specialization must stand in a namespace that encloses engine, so the unnamed namespace is
// closed around it. It also has to come before BenchMover, whose description uses the enum. The
// numbers repeat the enumerators' values, so a reordered enum needs the same change here.
template <>
struct engine::EnumTraits<BenchMode> {
    static constexpr std::string_view name = "BenchMode";
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"Idle", 0}, {"Patrol", 1}, {"Chase", 2}}};
};

namespace {

struct BenchMover : engine::Component {
    float speed = 0.0f;
    glm::vec3 axis{0.0f};
    bool loop = false;
    BenchMode mode = BenchMode::Idle;
    static void describe(engine::TypeBuilder<BenchMover>& t) {
        t.field("speed", &BenchMover::speed);
        t.field("axis", &BenchMover::axis);
        t.field("loop", &BenchMover::loop);
        t.field("mode", &BenchMover::mode);
    }
};

struct BenchHealth : engine::Component {
    int hp = 0;
    float regen = 0.0f;
    std::string label;
    engine::Color tint;
    // Reached by name: the generated links list "Hit" as the method of their onHit entry, so the
    // string registered below must stay the same.
    void Hit() { --hp; }
    static void describe(engine::TypeBuilder<BenchHealth>& t) {
        t.field("hp", &BenchHealth::hp);
        t.field("regen", &BenchHealth::regen);
        t.field("label", &BenchHealth::label);
        t.field("tint", &BenchHealth::tint);
        t.method("Hit", &BenchHealth::Hit);
    }
};

// Covers what can only be resolved against other objects: a handle to an object, a handle to a
// component on an object, and an event whose target is named in the file.
struct BenchLink : engine::Component {
    engine::Handle<engine::GameObject> target;
    engine::Handle<BenchHealth> health;
    std::vector<int> steps;
    engine::Event onHit;
    static void describe(engine::TypeBuilder<BenchLink>& t) {
        t.field("target", &BenchLink::target);
        t.field("health", &BenchLink::health);
        t.field("steps", &BenchLink::steps);
        t.field("onHit", &BenchLink::onHit);
    }
};

class BenchAssets {
public:
    BenchAssets() {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/br-scene-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/scenes");
        std::filesystem::create_directories(root_ + "/prefabs");
    }
    ~BenchAssets() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    BenchAssets(const BenchAssets&) = delete;
    BenchAssets& operator=(const BenchAssets&) = delete;

    const std::string& root() const { return root_; }
    void write(const std::string& relative, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is flushed before a
        // load reads it. It creates no folders: the path must lie in one the constructor made.
        std::ofstream(root_ + "/" + relative, std::ios::binary) << text;
    }

private:
    std::string root_;
};

// The components of object number `n` (1 to 3 of them). Links reach into another group, so
// references cross the whole file as they do in a real level.
void writeComponents(std::ostream& out, int n, int group, int groups) {
    // Wraps at the end: with 250 groups, group 249 links to group 6.
    const int other = (group + 7) % groups;
    out << "[";
    // The remainder of n by 3 decides the set: 0 gives a mover alone, 1 adds health, 2 adds health
    // and a link. The mover is written for every n and comes last, which is why the two optional
    // parts can end in a comma.
    if (n % 3 != 0) {
        out << R"({"type": "BenchSceneHealth", "fields": {"hp": )" << 3 + n % 5
            << R"(, "regen": 0.25, "label": "crate )" << n << R"(", "tint": "#c08040"}}, )";
    }
    if (n % 3 == 2) {
        out << R"({"type": "BenchSceneLink", "fields": {"target": {"ref": "G)" << other
            << R"(/C1"}, "health": {"ref": "G)" << other
            << R"("}, "steps": [1, 2, 3, 5], "onHit": [{"target": "G)" << other
            << R"(", "method": "Hit"}]}}, )";
    }
    out << R"({"type": "BenchSceneMover", "fields": {"speed": )" << 1.5 + n % 7
        << R"(, "axis": [0, 1, 0], "loop": true, "mode": "Patrol"}}])";
}

// Groups of 8: a root with three children, two of which have two children each. Every group
// root carries a health component (link targets); some leaves are prefab instances.
std::string makeScene(int groups) {
    std::ostringstream s;
    s << R"({"objects": [)";
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        if (g > 0) s << ",\n";
        s << R"({"name": "G)" << g << R"(", "tag": "Target", "position": [)" << g % 20 << ", 0, "
          << g / 20 << R"(], "components": )";
        // A fixed 1 instead of n, since 1 % 3 gives health without a link; every health reference
        // to a group root therefore finds its component.
        writeComponents(s, 1, g, groups);
        s << R"(, "children": [)";
        ++n;
        for (int c = 1; c <= 3; ++c) {
            if (c > 1) s << ", ";
            s << R"({"name": "C)" << c << R"(", "position": [0, )" << c
              << R"(, 0], "rotation": [0, 45, 0], "components": )";
            writeComponents(s, n++, g, groups);
            if (c < 3) {
                s << R"(, "children": [)";
                for (int d = 1; d <= 2; ++d) {
                    if (d > 1) s << ", ";
                    // In group 0 this first holds at n = 3, d = 2: D2 under C1 becomes a Bottle
                    // whose hp is overridden with 3 % 4 + 1 = 4.
                    if ((n + d) % 5 == 0) {
                        s << R"({"prefab": "Bottle", "name": "D)" << d
                          << R"(", "position": [0, 0.5, 0], "overrides": {"BenchSceneHealth": {"hp": )"
                          << n % 4 + 1 << "}}}";
                    } else {
                        s << R"({"name": "D)" << d
                          << R"(", "scale": [0.5, 0.5, 0.5], "components": )";
                        writeComponents(s, n, g, groups);
                        s << "}";
                    }
                    // Both branches count, so n advances by 8 per group whether or not a leaf is a
                    // prefab instance.
                    ++n;
                }
                s << "]";
            }
            s << "}";
        }
        s << "]}";
    }
    s << "]}";
    return s.str();
}

void registerBenchComponents() {
    // The benchmark library may call the function several times while choosing an iteration count;
    // the static's initializer runs once, so the types are registered once.
    static const bool done = [] {
        auto& r = engine::componentRegistry();
        r.add<BenchMover>("BenchSceneMover");
        r.add<BenchHealth>("BenchSceneHealth");
        r.add<BenchLink>("BenchSceneLink");
        return true;
    }();
    (void)done;
}

void BM_LoadScene2000(benchmark::State& state) {
    registerBenchComponents();
    constexpr int kGroups = 250;
    BenchAssets assets;
    assets.write("prefabs/Bottle.json", R"({"name": "Bottle", "components": [
        {"type": "BenchSceneHealth", "fields": {"hp": 1, "label": "bottle", "tint": [0.2, 0.8, 0.3]}},
        {"type": "BenchSceneMover", "fields": {"speed": 0.5}}]})");
    assets.write("scenes/Big.json", makeScene(kGroups));

    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::install(world, assets.root());
    scenes.setBuildList({"Big"});
    // Proves the generated files load before anything is timed, and leaves a scene for the first
    // iteration to unload.
    if (!scenes.loadNow("Big")) {
        state.SkipWithError("the generated scene did not load");
        return;
    }
    std::size_t objects = 0;
    world.forEachObject([&](engine::GameObject&) { ++objects; });
    // The prefab has no children, so each instance counts as one object and 250 groups make 2,000.
    if (objects != 8 * kGroups) {
        state.SkipWithError("the generated scene has the wrong size");
        return;
    }

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.unloadSceneObjects();
        state.ResumeTiming();
        // Opened anew in each iteration, after the unload, so that only the load's allocations are
        // added up.
        const bench::AllocScope scope;
        scenes.loadNow("Big");
        allocations += scope.count();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["allocs/load"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace
