// Files far larger than any we author, as a damaged or hostile download may be: they must cost
// time in proportion to their size, never its square. BM_ParseWideObject parses one object of N
// members (each checked against the others for a duplicate); BM_LoadManyRoots builds and
// attaches a scene of N root objects; BM_UnloadManyRoots destroys such a scene;
// BM_ParseClipOfManyTracks reads an animation clip of N tracks. Goal: the time per item stays
// flat as N grows a hundredfold (items_per_second steady).

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::string wideObject(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

std::string manyRoots(int roots) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < roots; ++i)
        text += (i ? ", {\"name\": \"R" : "{\"name\": \"R") + std::to_string(i) + "\"}";
    return text + "]}";
}

class SceneFolder {
public:
    explicit SceneFolder(const std::string& scene) {
        char pattern[] = "/tmp/br-large-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/scenes");
        std::ofstream(root_ + "/scenes/Many.json", std::ios::binary) << scene;
    }
    ~SceneFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

void BM_ParseWideObject(benchmark::State& state) {
    const std::string text = wideObject(static_cast<int>(state.range(0)));
    engine::JsonDoc doc;
    std::string error;
    for (auto _ : state) {
        if (!doc.parse(text, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.root());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseClipOfManyTracks(benchmark::State& state) {
    std::string text = R"({"tracks": [)";
    for (int i = 0; i < state.range(0); ++i) {
        text += (i ? ", {\"path\": \"T" : "{\"path\": \"T") + std::to_string(i) +
                R"(", "position": [{"time": 0, "value": [0, 1, 2]}]})";
    }
    text += "]}";
    std::string error;
    for (auto _ : state) {
        auto clip = engine::AnimationClip::parse(text, "many", error);
        if (!clip) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(clip);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseClipOfManyTracks)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Builds the scene's roots detached and attaches them in file order, as a scene load does.
void loadAndAttach(engine::World& world, const SceneFolder& folder, benchmark::State& state) {
    engine::AssetLibrary assets(world, folder.root());
    std::vector<engine::Handle<engine::GameObject>> roots;
    std::string error;
    if (!engine::loadSceneFile(world, assets, assets.scenePath("Many"), roots, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const auto& h : roots)
        world.attach(*h);
}

void BM_LoadManyRoots(benchmark::State& state) {
    const SceneFolder folder(manyRoots(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        engine::World world;
        loadAndAttach(world, folder, state);
        state.PauseTiming();
        world.unloadSceneObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadManyRoots)->Arg(1000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_UnloadManyRoots(benchmark::State& state) {
    const SceneFolder folder(manyRoots(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        loadAndAttach(world, folder, state);
        state.ResumeTiming();
        world.unloadSceneObjects();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadManyRoots)->Arg(1000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
