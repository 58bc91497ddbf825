#pragma once
// Shared by the scene tests: a throwaway asset folder and a handful of component classes whose
// fields cover every kind a scene file can set. The classes are registered under "TestScene..."
// names so they never collide with anyone else's test components.

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace scene_test {

enum class TestMode { Off = 0, Slow = 1, Fast = 5 };

}  // namespace scene_test

template <>
struct engine::EnumTraits<scene_test::TestMode> {
    static constexpr std::string_view name = "TestMode";
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"Off", 0}, {"Slow", 1}, {"Fast", 5}}};
};

namespace scene_test {

// A fresh folder laid out like the asset folder, removed with everything in it.
class TempAssets : public test_support::TempDir {
public:
    const std::string& root() const { return path(); }
    void scene(std::string_view name, std::string_view text) const {
        write("scenes/" + std::string(name) + ".json", text);
    }
    void prefab(std::string_view name, std::string_view text) const {
        write("prefabs/" + std::string(name) + ".json", text);
    }
};

// What the lifecycle components saw, in order ("create:Name", "start:Name", ...).
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// Per-object tallies kept outside the components, so they can be read after the objects die.
inline std::map<std::string, int>& tallies() {
    static std::map<std::string, int> counts;
    return counts;
}

// The receiving end of events.
struct TestTarget : engine::Component {
    int hits = 0;
    int total = 0;
    std::vector<std::string> said;

    void Hit() { ++hits; }
    void Say(std::string text) { said.push_back(std::move(text)); }
    void Add(int n) { total += n; }

    static void describe(engine::TypeBuilder<TestTarget>& t) {
        t.method("Hit", &TestTarget::Hit);
        t.method("Say", &TestTarget::Say);
        t.method("Add", &TestTarget::Add);
    }
};

// One field of every kind the loader reads.
struct TestFields : engine::Component {
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    TestMode mode = TestMode::Off;
    TestMode modeNumber = TestMode::Off;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    engine::Color tint;
    engine::Color tintHex;
    std::vector<int> numbers;
    std::vector<glm::vec3> points;
    engine::Handle<engine::GameObject> other;
    engine::Handle<TestTarget> target;
    std::vector<engine::Handle<engine::GameObject>> others;
    engine::AssetRef<engine::TextAsset> doc;
    engine::Event onFire;

    static void describe(engine::TypeBuilder<TestFields>& t) {
        t.field("count", &TestFields::count);
        t.field("speed", &TestFields::speed);
        t.field("flag", &TestFields::flag);
        t.field("label", &TestFields::label);
        t.field("mode", &TestFields::mode);
        t.field("modeNumber", &TestFields::modeNumber);
        t.field("size", &TestFields::size);
        t.field("offset", &TestFields::offset);
        t.field("tint", &TestFields::tint);
        t.field("tintHex", &TestFields::tintHex);
        t.field("numbers", &TestFields::numbers);
        t.field("points", &TestFields::points);
        t.field("other", &TestFields::other);
        t.field("target", &TestFields::target);
        t.field("others", &TestFields::others);
        t.field("doc", &TestFields::doc);
        t.field("onFire", &TestFields::onFire);
    }
};

// Counts its living instances, so a failed load can be checked to have left nothing behind.
struct TestCounted : engine::Component {
    static int& alive() {
        static int n = 0;
        return n;
    }
    TestCounted() { ++alive(); }
    ~TestCounted() override { --alive(); }
};

// Writes its callbacks to the journal; `peer` shows whether references were wired before
// onCreate.
struct TestLifecycle : engine::Component {
    engine::Handle<engine::GameObject> peer;

    void onCreate() override {
        journal().push_back("create:" + gameObject().name());
        if (peer) journal().push_back("peer-ok:" + gameObject().name());
    }
    void onStart() override { journal().push_back("start:" + gameObject().name()); }
    void onDestroy() override { journal().push_back("destroy:" + gameObject().name()); }

    static void describe(engine::TypeBuilder<TestLifecycle>& t) {
        t.field("peer", &TestLifecycle::peer);
    }
};

// Keeps a repeating timed call and a routine going, each bumping a tally under its object name.
struct TestTicker : engine::Component {
    void onStart() override {
        invokeRepeating("Tick", 0.05f, 0.05f);
        startRoutine(everyFrame());
    }
    void Tick() { ++tallies()[gameObject().name() + ".tick"]; }
    engine::Routine everyFrame() {
        while (true) {
            ++tallies()[gameObject().name() + ".routine"];
            co_await engine::nextFrame();
        }
    }

    static void describe(engine::TypeBuilder<TestTicker>& t) {
        t.method("Tick", &TestTicker::Tick);
    }
};

// Asks for a scene load from inside a frame, the way game code does.
struct TestSwitcher : engine::Component {
    std::string next;

    void onUpdate() override {
        if (next.empty()) return;
        engine::SceneManager::of(world()).load(next);
        journal().push_back("asked:" + next);
        next.clear();
    }
    void onLateUpdate() override { journal().push_back("late:" + gameObject().name()); }

    static void describe(engine::TypeBuilder<TestSwitcher>& t) {
        t.field("next", &TestSwitcher::next);
    }
};

inline void registerTestComponents() {
    static const bool done = [] {
        auto& r = engine::componentRegistry();
        r.add<TestTarget>("TestSceneTarget");
        r.add<TestFields>("TestSceneFields");
        r.add<TestCounted>("TestSceneCounted");
        r.add<TestLifecycle>("TestSceneLifecycle");
        r.add<TestTicker>("TestSceneTicker");
        r.add<TestSwitcher>("TestSceneSwitcher");
        return true;
    }();
    (void)done;
}

}  // namespace scene_test
