/*
 * Checks how scenes enter and leave a world through the scene manager: the build list, immediate
 * loads, loads put off to the end of the frame, and background loads. Tests write small JSON
 * scenes into a temporary asset folder, set or read a build list, request a load and step the
 * world by hand, because deferred and background loads make progress only as frames run. Outcomes
 * are read from the world's objects, the manager's own state, captured log output, and a shared
 * journal and tally map that the test components write to. Those two stores outlive a single
 * world, so they must be cleared before their contents are compared.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "SceneTestSupport.h"
#include "engine/log/Log.h"

namespace {

using engine::log::Capture;
using engine::log::Level;
using scene_test::journal;
using scene_test::tallies;
using scene_test::TestCounted;

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own folder, world and installed manager, with two one-object scenes on disk.
// No build list is set here, so a test has to call build() or loadBuildList() before it can load
// by name.
class SceneManagerTest : public testing::Test {
protected:
    // The journal and tallies are function-local statics, so entries from an earlier test in the
    // same process would still be there without the clearing. OldThing's switcher has no "next",
    // so its onUpdate returns at once and its only trace is "late:OldThing" each frame, which
    // makes it a handy marker that scene A is still running.
    SceneManagerTest() {
        scene_test::registerTestComponents();
        journal().clear();
        tallies().clear();
        files.scene("A", R"({"objects": [{"name": "OldThing",
                                           "components": [{"type": "TestSceneSwitcher"}]}]})");
        files.scene("B", R"({"objects": [{"name": "NewThing"}]})");
    }

    void build(std::vector<std::string> names) { scenes.setBuildList(std::move(names)); }
    void steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    bool has(std::string_view name) const { return world.find(name) != nullptr; }

    // Declaration order matters: install() needs both the folder's path and the world, so they are
    // constructed first. Destruction runs in reverse, so the world is gone before the folder is
    // removed.
    scene_test::TempAssets files;
    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::install(world, files.root());
};

TEST_F(SceneManagerTest, InstallsAsAServiceOfTheWorld) {
    EXPECT_EQ(&engine::SceneManager::of(world), &scenes);
    EXPECT_EQ(scenes.assetFolders(), engine::AssetFolders{files.root()});
}

TEST_F(SceneManagerTest, ReadsTheBuildListAndKeepsTheOldOneWhenTheFileIsBad) {
    // Only the first case may replace the list. Its names have no scene files in the folder, so it
    // also shows that reading the list does not require the scenes to exist.
    const struct {
        const char* what;
        const char* text;  // null: no file
        bool ok;
        std::vector<std::string> names;
    } cases[] = {
        {"two scenes", R"({"scenes": ["Menu", "Range"]})", true, {"Menu", "Range"}},
        {"missing file", nullptr, false, {}},
        {"not JSON", R"({"scenes": [)", false, {}},
        {"bare array", R"(["Menu"])", false, {}},
        {"empty list", R"({"scenes": []})", false, {}},
        {"a number among names", R"({"scenes": ["Menu", 3]})", false, {}},
        {"an empty name", R"({"scenes": [""]})", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a known list tells "kept the old one" apart from "cleared it" or "took
        // part of the file", for instance keeping "Menu" from the list that also holds a 3.
        build({"Before"});
        // The missing-file case follows one that wrote build.json, so the leftover must go first.
        // Removing a file that isn't there is not an error.
        std::filesystem::remove(files.root() + "/build.json");
        if (c.text != nullptr) files.write("build.json", c.text);
        Capture capture;
        EXPECT_EQ(scenes.loadBuildList(), c.ok);
        if (c.ok) {
            EXPECT_EQ(scenes.buildList(), c.names);
        } else {
            EXPECT_EQ(scenes.buildList(), std::vector<std::string>{"Before"});
            EXPECT_TRUE(capture.contains("build.json", Level::Error)) << capture.text();
        }
    }
    files.write("build.json", R"({"scenes": ["A", "B"]})");
    ASSERT_TRUE(scenes.loadBuildList());
    EXPECT_TRUE(scenes.inBuild("B"));
    EXPECT_FALSE(scenes.inBuild("C"));
}

// A test's folder laid over the game's: its scenes join the build after the game's own, and its
// copy of a file hides the game's, while what it lacks still comes from below.
TEST(SceneManagerFolders, LaidFoldersJoinBuildListsAndTheUpperCopyOfAFileWins) {
    scene_test::registerTestComponents();
    const scene_test::TempAssets upper, lower, generated;
    lower.write("build.json", R"({"scenes": ["A", "B"]})");
    lower.scene("A", R"({"objects": [{"name": "LowerA"}]})");
    lower.scene("B", R"({"objects": [{"name": "LowerB"}]})");
    upper.write("build.json", R"({"scenes": ["C", "A"]})");
    upper.scene("A", R"({"objects": [{"name": "UpperA"}]})");
    upper.scene("C", R"({"objects": [{"name": "UpperC"}]})");
    generated.write("sounds/x.wav", "");  // a folder without a build list adds no scenes

    engine::World world;
    auto& scenes = engine::SceneManager::install(
        world, engine::AssetFolders{upper.root(), lower.root(), generated.root()});
    ASSERT_TRUE(scenes.loadBuildList());
    // Lists are merged from the lowest folder that has one upwards, and repeated names are
    // dropped: lower gives A, B; upper's C, A then adds only C.
    EXPECT_EQ(scenes.buildList(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(scenes.assets().resolve("sounds/x.wav"), generated.root() + "/sounds/x.wav");
    // A file found in no folder resolves to a path in the first, uppermost folder rather than to
    // an empty string.
    EXPECT_EQ(scenes.assets().resolve("sounds/none.wav"), upper.root() + "/sounds/none.wav");

    // A exists in both folders and must come from upper; B exists only in lower and C only in
    // upper.
    for (const auto& [scene, object] :
         {std::pair{"A", "UpperA"}, {"B", "LowerB"}, {"C", "UpperC"}}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(scenes.loadNow(scene));
        EXPECT_NE(world.find(object), nullptr);
    }

    // A damaged list in any folder is an error, not a shorter build.
    upper.write("build.json", R"({"scenes": [)");
    // The lower list is still valid here, so a loader that skipped the damaged one would return
    // just A and B. The expected result is failure, with the previous three names untouched.
    Capture capture;
    EXPECT_FALSE(scenes.loadBuildList());
    EXPECT_TRUE(capture.contains(upper.root() + "/build.json", Level::Error)) << capture.text();
    EXPECT_EQ(scenes.buildList(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SceneManagerTest, LoadTakesEffectAtTheEndOfTheFrame) {
    build({"A", "B"});
    ASSERT_TRUE(scenes.loadNow("A"));
    EXPECT_EQ(scenes.activeScene(), "A");
    steps(1);
    // Drops the warm-up frame's entry, so the exact comparison below covers only the frame in
    // which the swap happens.
    journal().clear();

    ASSERT_TRUE(scenes.load("B"));
    EXPECT_EQ(scenes.activeScene(), "A");
    EXPECT_TRUE(has("OldThing"));
    steps(1);
    // The old scene still had its whole frame, then went.
    EXPECT_EQ(journal(), std::vector<std::string>{"late:OldThing"});
    EXPECT_EQ(scenes.activeScene(), "B");
    EXPECT_EQ(scenes.loadCount(), 2);
    EXPECT_FALSE(has("OldThing"));
    EXPECT_TRUE(has("NewThing"));
    EXPECT_EQ(world.rootCount(), 1u);
}

TEST_F(SceneManagerTest, LoadAskedDuringUpdateSwapsAfterThatFramesLateUpdate) {
    files.scene("Switch", R"({"objects": [{"name": "Switch", "components": [
        {"type": "TestSceneSwitcher", "fields": {"next": "B"}}]}]})");
    build({"Switch", "B"});
    ASSERT_TRUE(scenes.loadNow("Switch"));
    // The journal is emptied before each frame, so "asked:B" can be found only in the frame that
    // made the request. Comparing it with the active scene proves the swap lands at the end of
    // that same frame, neither earlier nor later. The limit of three keeps a load that never
    // happens from looping forever.
    for (int i = 0; i < 3 && scenes.activeScene() != "B"; ++i) {
        journal().clear();
        steps(1);
        const bool asked = std::count(journal().begin(), journal().end(), "asked:B") > 0;
        EXPECT_EQ(asked, scenes.activeScene() == "B");
    }
    // After the loop the journal holds just the swap frame: the request came first, and the old
    // scene still got its late update afterwards.
    EXPECT_EQ(journal(), (std::vector<std::string>{"asked:B", "late:Switch"}));
    EXPECT_TRUE(has("NewThing"));
    EXPECT_FALSE(has("Switch"));
}

TEST_F(SceneManagerTest, OldSceneTimedCallsAndRoutinesStopWhilePersistentOnesGoOn) {
    files.scene("Ticking", R"({"objects": [
        {"name": "Old", "components": [{"type": "TestSceneTicker"}]},
        {"name": "Keep", "persistent": true, "components": [{"type": "TestSceneTicker"}]}]})");
    build({"Ticking", "B"});
    ASSERT_TRUE(scenes.loadNow("Ticking"));
    // Ten steps of 0.02 s make 0.2 s, enough for a timer that first fires at 0.05 s and repeats
    // every 0.05 s to have ticked.
    steps(10, 0.02f);
    ASSERT_GT(tallies()["Old.tick"], 0);
    ASSERT_GT(tallies()["Old.routine"], 0);

    ASSERT_TRUE(scenes.load("B"));
    steps(1, 0.02f);
    ASSERT_EQ(scenes.activeScene(), "B");
    // The counts are taken after the swap frame, because the old scene still runs during it and
    // may add to them. The tallies are keyed by object name and kept outside the components, so
    // Old's can be read after it is destroyed.
    const int oldTicks = tallies()["Old.tick"];
    const int oldRoutine = tallies()["Old.routine"];
    const int keepTicks = tallies()["Keep.tick"];
    const int keepRoutine = tallies()["Keep.routine"];

    // A full second of further frames: any surviving timer or routine of Old would show up as a
    // higher count.
    steps(20, 0.05f);
    EXPECT_EQ(tallies()["Old.tick"], oldTicks);
    EXPECT_EQ(tallies()["Old.routine"], oldRoutine);
    EXPECT_GT(tallies()["Keep.tick"], keepTicks);
    EXPECT_GT(tallies()["Keep.routine"], keepRoutine);
    EXPECT_FALSE(has("Old"));
    EXPECT_TRUE(has("Keep"));
    EXPECT_TRUE(has("NewThing"));
}

TEST_F(SceneManagerTest, NameNotInTheBuildIsRefusedAndTheSceneStays) {
    files.scene("Hidden", R"({"objects": [{"name": "HiddenThing"}]})");  // exists, but not built
    build({"A"});
    ASSERT_TRUE(scenes.loadNow("A"));
    Capture capture;
    EXPECT_FALSE(scenes.load("Hidden"));
    // A refused name gives no operation at all, unlike a listed scene whose file turns out bad,
    // which gives an operation that reports failure.
    EXPECT_EQ(scenes.loadAsync("Hidden"), nullptr);
    EXPECT_FALSE(scenes.loadNow("Hidden"));
    // Refusals must also leave nothing queued, so a few frames run before the scene is checked.
    steps(3);
    EXPECT_TRUE(capture.contains("Hidden", Level::Error)) << capture.text();
    EXPECT_EQ(scenes.activeScene(), "A");
    EXPECT_EQ(scenes.loadCount(), 1);
    EXPECT_TRUE(has("OldThing"));
    EXPECT_FALSE(has("HiddenThing"));
}

// The ways into a scene load, each run to the point where the load has either happened or
// visibly failed. Returns the background operation for the asynchronous way.
enum class Way { Now, EndOfFrame, Async };

// The results of loadNow and load are dropped on purpose: callers judge the outcome by the
// manager's state and the log, which works the same for all three ways.
std::shared_ptr<engine::SceneLoadOperation> loadBy(Way way, engine::SceneManager& scenes,
                                                   engine::World& world, const std::string& name) {
    std::shared_ptr<engine::SceneLoadOperation> op;
    switch (way) {
        case Way::Now:
            scenes.loadNow(name);
            break;
        case Way::EndOfFrame:
            scenes.load(name);
            world.step(kFrame);
            break;
        case Way::Async:
            op = scenes.loadAsync(name);
            // Stops on success, failure or a null operation, with ten frames as the upper bound so
            // that a stuck load fails the caller's checks instead of hanging.
            for (int i = 0; i < 10 && op && !op->isDone() && !op->failed(); ++i)
                world.step(kFrame);
            break;
    }
    return op;
}

const char* wayName(Way way) {
    switch (way) {
        case Way::Now:
            return "loadNow";
        case Way::EndOfFrame:
            return "load";
        case Way::Async:
            return "loadAsync";
    }
    return "?";
}

TEST_F(SceneManagerTest, SceneFileThatFailsLeavesTheCurrentScene) {
    const struct {
        const char* what;
        const char* text;  // null: no file
    } faults[] = {
        {"missing file", nullptr},
        {"malformed", R"({"objects": [)"},
        {"bad field", R"({"objects": [{"name": "X", "components": [{"type": "TestSceneCounted"}]},
            {"name": "Y", "components": [{"type": "TestSceneFields", "fields": {"flag": 2}}]}]})"},
        {"dangling reference", R"({"objects": [{"name": "X", "components": [
            {"type": "TestSceneCounted"},
            {"type": "TestSceneFields", "fields": {"other": {"ref": "Z"}}}]}]})"},
    };
    // Broken is in the build, so the failures below come from its file and not from the build-list
    // check.
    build({"A", "Broken"});
    ASSERT_TRUE(scenes.loadNow("A"));
    int listened = 0;
    scenes.onLoaded([&](const std::string&) { ++listened; });

    for (const auto& fault : faults) {
        for (Way way : {Way::Now, Way::EndOfFrame, Way::Async}) {
            SCOPED_TRACE(std::string(fault.what) + " by " + wayName(way));
            std::filesystem::remove(files.root() + "/scenes/Broken.json");
            if (fault.text != nullptr) files.scene("Broken", fault.text);
            // A new capture for each combination makes every way of loading log the error itself,
            // instead of passing on an earlier one's message.
            Capture capture;
            auto op = loadBy(way, scenes, world, "Broken");
            if (way == Way::Async) {
                ASSERT_NE(op, nullptr);
                EXPECT_TRUE(op->failed());
                EXPECT_FALSE(op->isDone());
            }
            EXPECT_TRUE(capture.contains("scenes/Broken.json", Level::Error)) << capture.text();
            EXPECT_EQ(scenes.activeScene(), "A");
            EXPECT_EQ(scenes.loadCount(), 1);
            EXPECT_EQ(world.rootCount(), 1u);
            EXPECT_TRUE(has("OldThing"));
            EXPECT_EQ(TestCounted::alive(), 0);
            EXPECT_EQ(listened, 0);
        }
    }
}

TEST_F(SceneManagerTest, LoadAsyncBuildsOffStageAndWaitsForActivation) {
    std::string big = R"({"objects": [)";
    // The count has to be large enough to spread building over several frames, or the check for
    // intermediate progress below would fail.
    constexpr int kObjects = 1000;  // a few frames' worth at the background budget
    for (int i = 0; i < kObjects; ++i) {
        big += (i > 0 ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) + R"("})";
    }
    files.scene("Big", big + "]}");
    build({"A", "Big"});
    ASSERT_TRUE(scenes.loadNow("A"));
    std::vector<std::string> loaded;
    scenes.onLoaded([&](const std::string& name) { loaded.push_back(name); });

    auto op = scenes.loadAsync("Big");
    ASSERT_NE(op, nullptr);
    // Must be set before the first step; otherwise the scene could be swapped in as soon as it is
    // built.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->sceneName(), "Big");
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    std::vector<float> seen;
    // 0.9 is where progress rests once the scene is built but not activated; 1.0 is reported only
    // after the swap.
    for (int i = 0; i < 20 && op->progress() < 0.9f; ++i) {
        steps(1);
        seen.push_back(op->progress());
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 0.9f; }))
        << "no intermediate progress";
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);

    journal().clear();
    // Five frames on hold must yield five late updates from the old scene, while the finished
    // objects stay invisible to world.find().
    steps(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes.activeScene(), "A");
    EXPECT_TRUE(has("OldThing"));
    EXPECT_FALSE(has("O0"));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "late:OldThing"), 5);
    EXPECT_TRUE(loaded.empty());

    op->allowSceneActivation = true;
    steps(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeScene(), "Big");
    EXPECT_FALSE(has("OldThing"));
    EXPECT_EQ(world.rootCount(), static_cast<std::size_t>(kObjects));
    EXPECT_EQ(loaded, std::vector<std::string>{"Big"});
}

TEST_F(SceneManagerTest, OnLoadedListenersSeeTheNewSceneUntilRemoved) {
    build({"A", "B"});
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The "+" records that the new scene's object could already be found when the listener was
    // called, so "A+" fails to match if the call comes too early.
    const int id = scenes.onLoaded([&](const std::string& name) {
        first.push_back(name + (has(name == "A" ? "OldThing" : "NewThing") ? "+" : "-"));
    });
    scenes.onLoaded([&](const std::string& name) { second.push_back(name); });

    scenes.loadNow("A");
    scenes.load("B");
    steps(1);
    scenes.removeListener(id);
    // This third load runs after the first listener is removed, so only the second, whose id is
    // never used, records it.
    auto op = scenes.loadAsync("A");
    steps(2);
    ASSERT_TRUE(op && op->isDone());

    EXPECT_EQ(first, (std::vector<std::string>{"A+", "B+"}));
    EXPECT_EQ(second, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(SceneManagerTest, EveryComponentOfALoadedSceneIsCreatedBeforeAnyStarts) {
    files.prefab("Lamp", R"({"name": "Lamp", "components": [{"type": "TestSceneLifecycle",
        "fields": {"peer": {"ref": "./Bulb"}}}], "children": [{"name": "Bulb"}]})");
    // Forward references (to objects later in the file) must be wired before any onCreate too.
    files.scene("Life", R"({"objects": [
        {"name": "R1", "components": [{"type": "TestSceneLifecycle",
                                       "fields": {"peer": {"ref": "R3/C3"}}}],
         "children": [{"name": "C1", "components": [{"type": "TestSceneLifecycle"}]}]},
        {"name": "R2", "components": [{"type": "TestSceneLifecycle"}]},
        {"prefab": "Lamp"},
        {"name": "R3", "children": [{"name": "C3", "components": [{"type": "TestSceneLifecycle",
                                                                   "fields": {"peer": {"ref": "R1"}}}]}]}
    ]})");
    files.scene("Empty", R"({"objects": []})");
    build({"Empty", "Life"});

    for (Way way : {Way::Now, Way::EndOfFrame, Way::Async}) {
        SCOPED_TRACE(wayName(way));
        // Starting from an empty scene puts the three ways on equal terms, and clearing afterwards
        // discards the "destroy:" entries left by the previous pass.
        ASSERT_TRUE(scenes.loadNow("Empty"));
        journal().clear();
        loadBy(way, scenes, world, "Life");
        ASSERT_EQ(scenes.activeScene(), "Life");
        steps(1);

        std::vector<std::string> creates, starts, peers;
        // The starting values cover an empty journal, but with no starts logged the order check
        // would pass by itself; the size comparison below rules that out.
        int lastCreate = -1;
        int firstStart = static_cast<int>(journal().size());
        for (int i = 0; i < static_cast<int>(journal().size()); ++i) {
            const std::string& e = journal()[static_cast<std::size_t>(i)];
            // rfind with position 0 is a starts-with test, and substr skips the prefix's length:
            // "create:R1" from 7 leaves "R1".
            if (e.rfind("create:", 0) == 0) {
                creates.push_back(e.substr(7));
                lastCreate = i;
            } else if (e.rfind("start:", 0) == 0) {
                starts.push_back(e.substr(6));
                firstStart = std::min(firstStart, i);
            } else if (e.rfind("peer-ok:", 0) == 0) {
                peers.push_back(e.substr(8));
            }
        }
        // Creation follows the file depth first, parent before child. R3 and Bulb are absent
        // because they carry no lifecycle component.
        EXPECT_EQ(creates, (std::vector<std::string>{"R1", "C1", "R2", "Lamp", "C3"}));
        EXPECT_EQ(starts.size(), creates.size());
        EXPECT_LT(lastCreate, firstStart);
        // Only the three components given a peer appear: R1 points forward to R3/C3, Lamp to its
        // own child, and C3 back to R1.
        EXPECT_EQ(peers, (std::vector<std::string>{"R1", "Lamp", "C3"}));
    }
}

}  // namespace
