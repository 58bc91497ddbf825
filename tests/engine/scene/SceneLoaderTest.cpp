/*
 * Writes small scene and prefab files to a temporary asset folder, loads them and checks the
 * objects, fields, references and events that result. A load goes from loadSceneFile, which builds
 * the objects and hands back their roots, to World::attach, which makes them part of the world.
 * Prefabs come from the AssetLibrary as templates outside the world, and instances are copies with
 * overrides and new names. Faulty files must yield an error naming the file and the place inside
 * it, and leave no objects in the world. The last test checks the rule that turns asset names into
 * paths.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "SceneTestSupport.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"

namespace {

using engine::GameObject;
using engine::Handle;
using scene_test::TestCounted;
using scene_test::TestFields;
using scene_test::TestMode;
using scene_test::TestTarget;

// Compares each axis on its own within 1e-4, since values read back from a transform, angles above
// all, may carry rounding errors.
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class SceneLoaderTest : public testing::Test {
protected:
    // The test components must be registered before a load, because scene files name them by type.
    // A fixture is made for each test, so this runs once per test.
    SceneLoaderTest() { scene_test::registerTestComponents(); }

    // Builds scenes/<name>.json and attaches its roots, as a scene load does.
    bool load(std::string_view name, std::string& error) {
        // loadSceneFile only builds the objects and lists the roots here. On failure the function
        // returns before any attach, so the world gains no roots.
        std::vector<Handle<GameObject>> roots;
        if (!engine::loadSceneFile(world, assets, assets.scenePath(name), roots, error))
            return false;
        // Attached in the order of the list, which is why the tests can find the objects of a file
        // by position: world.root(0) is its first object.
        for (const auto& h : roots)
            world.attach(*h);
        return true;
    }
    // ASSERT_TRUE leaves the function it stands in without a value, so it needs a void one; load
    // returns bool and cannot hold it.
    void loadOrFail(std::string_view name) {
        std::string error;
        ASSERT_TRUE(load(name, error)) << error;
    }

    // The order matters: assets is initialised from world and files.root(), so both must be
    // declared before it. Members are destroyed in reverse, so assets also goes first.
    scene_test::TempAssets files;
    engine::World world;
    engine::AssetLibrary assets{world, files.root()};
};

TEST_F(SceneLoaderTest, BuildsObjectsTransformsAndEveryKindOfField) {
    // Written before the load, because the "doc" field below names this file and its text is
    // expected to be there once the scene is loaded.
    files.write("docs/readme.txt", "read me");
    files.scene("All", R"({"objects": [
        {"name": "Hub", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "TestSceneFields", "fields": {
            "count": 7, "speed": 2.5, "flag": true, "label": "hello",
            "mode": "Fast", "modeNumber": 1, "size": [3, 4], "offset": [5, 6, 7],
            "tint": [0.5, 0.25, 1], "tintHex": "#ff800040",
            "numbers": [1, 2, 3], "points": [[1, 2, 3], [4, 5, 6]],
            "other": {"ref": "Hub/Arm"},
            "target": {"ref": "Board", "component": "TestSceneTarget"},
            "others": [{"ref": "Board"}, null, {"ref": "Hub/Arm/Hand"}],
            "doc": "docs/readme.txt",
            "onFire": [{"target": "Board", "method": "Hit"},
                       {"target": "Board", "component": "TestSceneTarget", "method": "Say",
                        "arg": "boom"},
                       {"target": "Board", "method": "Add", "arg": 4}]}}],
         "children": [{"name": "Arm", "position": [0, 1, 0],
                       "children": [{"name": "Hand", "active": false}]}]},
        {"name": "Board", "active": true,
         "components": [{"type": "TestSceneFields", "enabled": false},
                        {"type": "TestSceneTarget"}]}
    ]})");
    // Hub refers to Board, which comes later in the file, and to its own descendants. This works
    // only if references are resolved after the objects they name have been built.
    loadOrFail("All");

    ASSERT_EQ(world.rootCount(), 2u);
    GameObject& hub = world.root(0);
    GameObject& board = world.root(1);
    EXPECT_EQ(hub.name(), "Hub");
    EXPECT_EQ(board.name(), "Board");
    EXPECT_EQ(hub.tag(), "Player");
    EXPECT_EQ(board.tag(), "Untagged");
    EXPECT_TRUE(near(hub.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(hub.transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(hub.transform().localScale(), {2, 2, 2}));

    ASSERT_EQ(hub.childCount(), 1u);
    GameObject& arm = hub.child(0);
    ASSERT_EQ(arm.childCount(), 1u);
    GameObject& hand = arm.child(0);
    EXPECT_EQ(arm.name(), "Arm");
    EXPECT_TRUE(near(arm.transform().localPosition(), {0, 1, 0}));
    // Switching off a child leaves its parent active. Hand is off by its own flag, so both of its
    // checks are false.
    EXPECT_TRUE(arm.activeInHierarchy());
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_FALSE(hand.activeInHierarchy());

    auto* f = hub.getComponent<TestFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 7);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->mode, TestMode::Fast);
    // An enumeration can be given by name, like "Fast" above, or by number: 1 is Slow.
    EXPECT_EQ(f->modeNumber, TestMode::Slow);
    EXPECT_EQ(f->size, glm::vec2(3, 4));
    EXPECT_EQ(f->offset, glm::vec3(5, 6, 7));
    // The file gives three numbers for the tint, and the missing alpha becomes 1.
    EXPECT_EQ(f->tint, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // "#ff800040" is read as pairs of hex digits divided by 255: ff is 255, 80 is 128, 00 is 0 and
    // 40 is 64. With eight digits the last pair is the alpha.
    EXPECT_FLOAT_EQ(f->tintHex.r, 1.0f);
    EXPECT_FLOAT_EQ(f->tintHex.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(f->tintHex.b, 0.0f);
    EXPECT_FLOAT_EQ(f->tintHex.a, 64.0f / 255.0f);
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->points, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
    // A reference path starts at the name of a root and goes down by child names, so "Hub/Arm" is
    // the child found above.
    EXPECT_EQ(f->other.get(), &arm);
    EXPECT_EQ(f->target.get(), board.getComponent<TestTarget>());
    ASSERT_EQ(f->others.size(), 3u);
    EXPECT_EQ(f->others[0].get(), &board);
    // null in a list of references is allowed and keeps its place as an empty handle, so the
    // entries after it do not move up.
    EXPECT_EQ(f->others[1].get(), nullptr);
    EXPECT_EQ(f->others[2].get(), &hand);
    EXPECT_EQ(f->doc.path, "docs/readme.txt");
    ASSERT_TRUE(f->doc);
    EXPECT_EQ(f->doc->text, "read me");

    EXPECT_FALSE(board.getComponent<TestFields>()->enabled());
    EXPECT_TRUE(board.getComponent<TestTarget>()->enabled());

    // One call runs all three bindings. The first names no component, and Board's first component
    // is a disabled TestSceneFields, so Hit has to be found on the TestSceneTarget behind it. The
    // other two pass on the text "boom" and the number 4 from the file.
    f->onFire.invoke();
    const TestTarget& t = *board.getComponent<TestTarget>();
    EXPECT_EQ(t.hits, 1);
    EXPECT_EQ(t.said, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(t.total, 4);
}

TEST_F(SceneLoaderTest, ComponentReferenceWithoutClassTakesTheFirstThatFits) {
    // B carries a TestSceneCounted before its TestSceneTarget, so simply taking the first
    // component would pick one of the wrong type for the field.
    files.scene("Refs", R"({"objects": [
        {"name": "A", "components": [{"type": "TestSceneFields",
                                      "fields": {"target": {"ref": "B"}}}]},
        {"name": "B", "components": [{"type": "TestSceneCounted"}, {"type": "TestSceneTarget"}]}
    ]})");
    loadOrFail("Refs");
    EXPECT_EQ(world.root(0).getComponent<TestFields>()->target.get(),
              world.root(1).getComponent<TestTarget>());
}

TEST_F(SceneLoaderTest, PrefabReferencesPointAtTheTemplateForSpawning) {
    files.prefab("Shot", R"({"name": "Shot", "components": [{"type": "TestSceneTarget"}]})");
    files.scene("Gun", R"({"objects": [{"name": "Gun", "components": [{"type": "TestSceneFields",
        "fields": {"other": {"prefab": "Shot"},
                   "target": {"prefab": "Shot", "component": "TestSceneTarget"}}}]}]})");
    loadOrFail("Gun");
    std::string error;
    // Asked for after the load, the prefab must be the very object that the gun's fields already
    // point to, not a second template.
    GameObject* shot = assets.prefab("Shot", error);
    ASSERT_NE(shot, nullptr) << error;
    auto* gun = world.root(0).getComponent<TestFields>();
    EXPECT_EQ(gun->other.get(), shot);
    EXPECT_EQ(gun->target.get(), shot->getComponent<TestTarget>());
    EXPECT_EQ(world.rootCount(), 1u);  // the template is never live

    // Spawning goes through the field, as a game would do it: the template is copied, and the copy
    // becomes active in the world while the template stays outside.
    GameObject& spawned = world.instantiate(*gun->other);
    EXPECT_TRUE(spawned.activeInHierarchy());
    EXPECT_NE(spawned.getComponent<TestTarget>(), nullptr);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndKeepTheirInnerReferences) {
    // The reference and the event point inside the prefab; every copy must point into itself.
    files.prefab("props/Bottle", R"({"name": "Bottle", "tag": "Target",
        "components": [{"type": "TestSceneFields", "fields": {
            "count": 1, "label": "plain", "other": {"ref": "Cap"}, "others": [{"ref": "."}],
            "onFire": [{"target": "./Cap", "method": "Hit"}]}}],
        "children": [{"name": "Cap", "components": [{"type": "TestSceneTarget"}]}]})");
    // Left changes fields, Right adds a component and a child, and the one under Shelf changes
    // nothing. Left's override refers to "Shelf/Bottle/Cap", in an object that comes later in the
    // file and is itself a prefab instance.
    files.scene("Range", R"({"objects": [
        {"prefab": "props/Bottle", "name": "Left", "position": [-1, 0, 0],
         "overrides": {"TestSceneFields": {"count": 5, "target": {"ref": "Shelf/Bottle/Cap"}}}},
        {"prefab": "props/Bottle", "name": "Right", "position": [1, 0, 0],
         "components": [{"type": "TestSceneTarget"}],
         "children": [{"name": "Label"}]},
        {"name": "Shelf", "children": [{"prefab": "props/Bottle"}]}
    ]})");
    loadOrFail("Range");

    ASSERT_EQ(world.rootCount(), 3u);
    GameObject& left = world.root(0);
    GameObject& right = world.root(1);
    GameObject& shelved = world.root(2).child(0);
    EXPECT_EQ(left.name(), "Left");
    EXPECT_EQ(right.name(), "Right");
    // Without a name of its own an instance keeps the prefab's, and that is the name Left's
    // reference has to use.
    EXPECT_EQ(shelved.name(), "Bottle");
    EXPECT_EQ(left.tag(), "Target");
    EXPECT_TRUE(near(left.transform().localPosition(), {-1, 0, 0}));
    EXPECT_TRUE(left.activeInHierarchy());
    EXPECT_TRUE(shelved.activeInHierarchy());

    auto* lf = left.getComponent<TestFields>();
    auto* rf = right.getComponent<TestFields>();
    EXPECT_EQ(lf->count, 5);
    EXPECT_EQ(lf->label, "plain");  // fields not overridden keep the prefab's values
    EXPECT_EQ(rf->count, 1);
    // Components listed on an instance are added to the prefab's: TestSceneFields from the file
    // Bottle and TestSceneTarget from the scene.
    EXPECT_EQ(right.componentCount(), 2u);
    // The prefab's children come first, so Cap is child 0 and the added Label is child 1.
    ASSERT_EQ(right.childCount(), 2u);
    EXPECT_EQ(right.child(1).name(), "Label");

    GameObject* leftCap = left.findChild("Cap");
    GameObject* rightCap = right.findChild("Cap");
    GameObject* shelvedCap = shelved.findChild("Cap");
    // Checked first because all three pointers are dereferenced below.
    ASSERT_TRUE(leftCap && rightCap && shelvedCap);
    EXPECT_EQ(lf->other.get(), leftCap);
    EXPECT_EQ(rf->other.get(), rightCap);
    EXPECT_EQ(shelved.getComponent<TestFields>()->other.get(), shelvedCap);
    ASSERT_EQ(lf->others.size(), 1u);
    // "." in the prefab means the object that holds the reference, so in the copy it must be Left
    // and not the template.
    EXPECT_EQ(lf->others[0].get(), &left);
    // An override can reach across the scene.
    EXPECT_EQ(lf->target.get(), shelvedCap->getComponent<TestTarget>());

    // Only Left's event is fired. A binding still pointing at the template or at another copy
    // would leave Left's cap at 0 or raise one of the others.
    lf->onFire.invoke();
    EXPECT_EQ(leftCap->getComponent<TestTarget>()->hits, 1);
    EXPECT_EQ(rightCap->getComponent<TestTarget>()->hits, 0);
    EXPECT_EQ(shelvedCap->getComponent<TestTarget>()->hits, 0);
}

// A prefab whose copies a scene tells apart by their children: a marker and a lock with a pad.
constexpr const char* kTilePrefab = R"({"name": "Tile",
    "components": [{"type": "TestSceneFields", "fields": {"other": {"ref": "Lock/Pad"}}}],
    "children": [
        {"name": "Mark", "active": false},
        {"name": "Lock", "components": [{"type": "TestSceneFields",
                                         "fields": {"count": 1, "label": "shut"}}],
         "children": [{"name": "Pad", "components": [{"type": "TestSceneTarget"}]}]}]})";

TEST_F(SceneLoaderTest, PrefabInstancesOverrideAndRenameTheirChildren) {
    // The scene makes two copies, each changed in its own way, so the checks can tell a change to
    // one copy from a change to the template. In "rename" too, the paths use the prefab's names:
    // "Lock/Pad" finds the pad although Lock gets a new name in the same table.
    files.prefab("Tile", kTilePrefab);
    // "rename" comes first on purpose: override paths still use the prefab's names.
    files.scene("Grid", R"({"objects": [
        {"prefab": "Tile", "name": "Tile1",
         "rename": {"Mark": "Mark1", "Lock": "Lock1", "Lock/Pad": "Pad1"},
         "overrides": {"Lock/TestSceneFields": {"count": 5,
                                                "onFire": [{"target": "Board", "method": "Hit"}]},
                       "Lock/Pad/TestSceneTarget": {}}},
        {"prefab": "Tile", "name": "Tile2", "rename": {"Lock": "Lock2"}},
        {"name": "Board", "components": [{"type": "TestSceneTarget"}]},
        {"name": "Watcher", "components": [{"type": "TestSceneFields", "fields": {
            "others": [{"ref": "Tile1/Mark1"}, {"ref": "Tile1/Lock1/Pad1"}, {"ref": "Tile2/Lock2"}]}}]}
    ]})");
    loadOrFail("Grid");

    GameObject& one = world.root(0);
    GameObject& two = world.root(1);
    ASSERT_EQ(one.childCount(), 2u);
    ASSERT_EQ(two.childCount(), 2u);
    GameObject& lock1 = one.child(1);
    GameObject& lock2 = two.child(1);
    EXPECT_EQ(one.child(0).name(), "Mark1");
    EXPECT_FALSE(one.child(0).activeSelf());  // what is not overridden stays the prefab's
    EXPECT_EQ(lock1.name(), "Lock1");
    ASSERT_EQ(lock1.childCount(), 1u);
    EXPECT_EQ(lock1.child(0).name(), "Pad1");
    // Tile2 renames only Lock, so Mark and Pad keep the names from the prefab.
    EXPECT_EQ(two.child(0).name(), "Mark");
    EXPECT_EQ(lock2.name(), "Lock2");
    EXPECT_EQ(lock2.child(0).name(), "Pad");

    auto* f1 = lock1.getComponent<TestFields>();
    auto* f2 = lock2.getComponent<TestFields>();
    EXPECT_EQ(f1->count, 5);
    EXPECT_EQ(f1->label, "shut");
    EXPECT_EQ(f2->count, 1);  // only the instance that names the child is changed
    // The binding came from Tile1's override and targets Board, outside the prefab. Tile2's lock
    // must have no binding at all, and Board must be hit exactly once.
    f1->onFire.invoke();
    EXPECT_TRUE(f2->onFire.bindings.empty());
    EXPECT_EQ(world.root(2).getComponent<TestTarget>()->hits, 1);

    // The copy's inner reference follows the renamed child; the scene finds it by its new name.
    EXPECT_EQ(one.getComponent<TestFields>()->other.get(), &lock1.child(0));
    // From outside, the new names count: the scene reaches the pad as "Tile1/Lock1/Pad1".
    auto* watcher = world.root(3).getComponent<TestFields>();
    ASSERT_EQ(watcher->others.size(), 3u);
    EXPECT_EQ(watcher->others[0].get(), &one.child(0));
    EXPECT_EQ(watcher->others[1].get(), &lock1.child(0));
    EXPECT_EQ(watcher->others[2].get(), &lock2);
}

TEST_F(SceneLoaderTest, EventBindingToAnUnknownMethodIsLoggedAtLoadAndIgnoredAtInvoke) {
    // The target exists and only the method is unknown, which gives a warning. A target that does
    // not exist is an error that stops the load, as the table of data errors further down shows.
    files.scene("Calls", R"({"objects": [
        {"name": "Button", "components": [{"type": "TestSceneFields", "fields": {"onFire": [
            {"target": "Board", "method": "Explode"},
            {"target": "Board", "method": "Hit"}]}}]},
        {"name": "Board", "components": [{"type": "TestSceneTarget"}]}
    ]})");
    {
        // The capture covers the load alone: the bad binding must be reported there, with its file
        // and place, and not only once the event fires.
        engine::log::Capture capture;
        loadOrFail("Calls");
        EXPECT_TRUE(capture.contains("Explode", engine::log::Level::Warning)) << capture.text();
        EXPECT_TRUE(capture.contains("scenes/Calls.json: /objects/0/components/0/fields/onFire/0"))
            << capture.text();
    }
    auto* button = world.root(0).getComponent<TestFields>();
    // The bad binding stays in the list, so its place still matches the file. Invoking passes over
    // it and goes on to the good one, giving one hit per call.
    ASSERT_EQ(button->onFire.bindings.size(), 2u);
    button->onFire.invoke();
    button->onFire.invoke();
    EXPECT_EQ(world.root(1).getComponent<TestTarget>()->hits, 2);
}

// A scene with one good object (subtree of counted components) before the faulty one, so each
// case also shows that what was built before the fault is taken down again.
std::string sceneWithFault(const std::string& faulty) {
    // Good takes index 0, so the faulty object is always /objects/1, the start of most expected
    // paths. Good and Kid hold two counted components, which the test uses to notice objects left
    // behind.
    return R"({"objects": [
        {"name": "Good", "components": [{"type": "TestSceneCounted"}],
         "children": [{"name": "Kid", "components": [{"type": "TestSceneCounted"}]}]},
        )" +
           faulty + "]}";
}

// `fields` is a complete JSON object with its braces. The component is the first one, so faults in
// it are expected below /objects/1/components/0/fields.
std::string withFields(const std::string& fields) {
    return R"({"name": "Bad", "components": [{"type": "TestSceneFields", "fields": )" + fields +
           "}]}";
}

// Each string in `expected` has to occur somewhere in the error; their order does not matter.
struct ErrorCase {
    const char* what;
    std::string scene;
    std::vector<std::string> expected;  // substrings of the error
};

TEST_F(SceneLoaderTest, DataErrorsNameTheFileAndPathAndBuildNothing) {
    files.write("docs/note.txt", "note");
    files.write("outside.txt", "x");
    // Prefabs for the cases below: one with a field that does not exist, one that contains itself,
    // a plain one without TestSceneFields, the tile with nested children, and one with two
    // children of the same name, so that "Kid" does not single one out.
    files.prefab("BadPrefab", R"({"name": "P", "components": [
        {"type": "TestSceneFields", "fields": {"nope": 1}}]})");
    files.prefab("Loop", R"({"name": "L", "children": [{"prefab": "Loop"}]})");
    files.prefab("Plain", R"({"name": "Plain", "components": [{"type": "TestSceneCounted"}]})");
    files.prefab("Tile", kTilePrefab);
    files.prefab("Twins", R"({"name": "T", "children": [{"name": "Kid"}, {"name": "Kid"}]})");

    const std::string fields = "/objects/1/components/0/fields/";
    // Places are written as JSON Pointers, where a slash inside a key becomes ~1: the key
    // "Lock/TestSceneFields" shows up as Lock~1TestSceneFields. A fault inside a prefab has to
    // name both the place in the scene that uses it and the place in the prefab's own file. The
    // number 3000000000 is whole but above 2147483647, the largest 32-bit int, so it fails for its
    // range and not its type.
    const std::vector<ErrorCase> cases = {
        {"unknown component",
         sceneWithFault(R"({"name": "Bad", "components": [{"type": "TestSceneNoSuch"}]})"),
         {"/objects/1/components/0/type", "TestSceneNoSuch"}},
        {"unknown field", sceneWithFault(withFields(R"({"nope": 1})")), {fields + "nope", "nope"}},
        {"string for a float",
         sceneWithFault(withFields(R"({"speed": "fast"})")),
         {fields + "speed", "number"}},
        {"fraction for an int",
         sceneWithFault(withFields(R"({"count": 2.5})")),
         {fields + "count", "integer"}},
        {"int too large",
         sceneWithFault(withFields(R"({"count": 3000000000})")),
         {fields + "count", "range"}},
        {"number for a bool", sceneWithFault(withFields(R"({"flag": 1})")), {fields + "flag"}},
        {"short vector", sceneWithFault(withFields(R"({"offset": [1, 2]})")), {fields + "offset"}},
        {"string inside a vector",
         sceneWithFault(withFields(R"({"offset": [1, "y", 3]})")),
         {fields + "offset/1"}},
        {"bad hex colour",
         sceneWithFault(withFields(R"({"tintHex": "#ff00zz"})")),
         {fields + "tintHex"}},
        {"sign inside a hex colour",
         sceneWithFault(withFields(R"({"tintHex": "#+f0000"})")),
         {fields + "tintHex"}},
        {"wrong element in an array",
         sceneWithFault(withFields(R"({"numbers": [1, true]})")),
         {fields + "numbers/1"}},
        {"enum name not in the enumeration",
         sceneWithFault(withFields(R"({"mode": "Sideways"})")),
         {fields + "mode", "Sideways", "TestMode"}},
        {"enum number not in the enumeration",
         sceneWithFault(withFields(R"({"mode": 3})")),
         {fields + "mode", "TestMode"}},
        {"reference to nothing",
         sceneWithFault(withFields(R"({"other": {"ref": "Nowhere"}})")),
         {fields + "other", "Nowhere"}},
        {"reference to a missing child",
         sceneWithFault(withFields(R"({"others": [{"ref": "Good/Kid"}, {"ref": "Good/Nope"}]})")),
         {fields + "others/1", "Good/Nope"}},
        {"component reference to an object without it",
         sceneWithFault(withFields(R"({"target": {"ref": "Good"}})")),
         {fields + "target", "Good"}},
        {"event target that is not there",
         sceneWithFault(withFields(R"({"onFire": [{"target": "Ghost", "method": "Hit"}]})")),
         {fields + "onFire/0", "Ghost"}},
        {"unknown prefab",
         sceneWithFault(R"({"prefab": "NoSuchPrefab"})"),
         {"/objects/1/prefab", "NoSuchPrefab"}},
        {"error inside a prefab",
         sceneWithFault(R"({"prefab": "BadPrefab"})"),
         {"/objects/1/prefab", "prefabs/BadPrefab.json: /components/0/fields/nope"}},
        {"prefab that contains itself",
         sceneWithFault(R"({"prefab": "Loop"})"),
         {"/objects/1/prefab", "Loop"}},
        {"override of a component the prefab lacks",
         sceneWithFault(R"({"prefab": "Plain", "overrides": {"TestSceneFields": {"count": 1}}})"),
         {"/objects/1/overrides/TestSceneFields"}},
        {"override of a child the prefab lacks",
         sceneWithFault(
             R"({"prefab": "Tile", "overrides": {"Lok/TestSceneFields": {"count": 1}}})"),
         {"/objects/1/overrides/Lok~1TestSceneFields", "no child 'Lok'"}},
        {"override path that stops short",
         sceneWithFault(R"({"prefab": "Tile", "overrides": {"Lock/Nope/TestSceneTarget": {}}})"),
         {"/objects/1/overrides/Lock~1Nope~1TestSceneTarget", "no child 'Lock/Nope'"}},
        {"override of a component the child lacks",
         sceneWithFault(
             R"({"prefab": "Tile", "overrides": {"Mark/TestSceneFields": {"count": 1}}})"),
         {"/objects/1/overrides/Mark~1TestSceneFields", "'Mark' has no TestSceneFields"}},
        {"bad field in a child override",
         sceneWithFault(
             R"({"prefab": "Tile", "overrides": {"Lock/TestSceneFields": {"count": "x"}}})"),
         {"/objects/1/overrides/Lock~1TestSceneFields/count", "integer"}},
        {"override of a plain object",
         sceneWithFault(R"({"name": "Bad", "overrides": {}})"),
         {"/objects/1/overrides", "prefab instances"}},
        {"rename of a child the prefab lacks",
         sceneWithFault(R"({"prefab": "Tile", "rename": {"Lock/Pin": "Pin1"}})"),
         {"/objects/1/rename/Lock~1Pin", "no child 'Lock/Pin'"}},
        {"rename to something not a name",
         sceneWithFault(R"({"prefab": "Tile", "rename": {"Mark": 3}})"),
         {"/objects/1/rename/Mark", "expected a name"}},
        {"rename of a child two share a name",
         sceneWithFault(R"({"prefab": "Twins", "rename": {"Kid": "Kid1"}})"),
         {"/objects/1/rename/Kid", "names 2 children"}},
        {"rename of a plain object",
         sceneWithFault(R"({"name": "Bad", "rename": {"Kid": "Kid1"}})"),
         {"/objects/1/rename", "prefab instances"}},
        {"asset path climbing out",
         sceneWithFault(withFields(R"({"doc": "../outside.txt"})")),
         {fields + "doc", "../outside.txt"}},
        {"asset path sneaking out",
         sceneWithFault(withFields(R"({"doc": "docs/../../outside.txt"})")),
         {fields + "doc"}},
        {"absolute asset path",
         sceneWithFault(withFields(R"({"doc": "/etc/hostname"})")),
         {fields + "doc"}},
        {"missing asset file",
         sceneWithFault(withFields(R"({"doc": "docs/none.txt"})")),
         {fields + "doc", "docs/none.txt"}},
        {"unknown key in an object",
         sceneWithFault(R"({"name": "Bad", "colour": 1})"),
         {"/objects/1/colour"}},
        {"persistent child",
         sceneWithFault(R"({"name": "Bad", "children": [{"name": "C", "persistent": true}]})"),
         {"/objects/1/children/0/persistent"}},
        {"object without a name", sceneWithFault(R"({"tag": "X"})"), {"/objects/1/name"}},
        {"fault deep in the tree",
         sceneWithFault(R"({"name": "Bad", "children": [{"name": "C", "children": [
             {"name": "D", "components": [{"type": "TestSceneFields", "fields": {"flag": "no"}}]}]}]})"),
         {"/objects/1/children/0/children/0/components/0/fields/flag"}},
        {"malformed JSON", R"({"objects": [{"name": "Good"},)", {"not valid JSON", "line 1"}},
        {"duplicate key",
         sceneWithFault(R"({"name": "Bad", "name": "Again"})"),
         {"not valid JSON", "duplicate key \"name\""}},
        {"no object list", R"({"things": []})", {"/things"}},
    };

    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is written again for each case while the asset library stays the same, so
        // a scene has to be read from disk on every load.
        files.scene("Broken", c.scene);
        std::string error;
        EXPECT_FALSE(load("Broken", error));
        EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;
        for (const std::string& part : c.expected) {
            // The whole error is printed with the missing part, since one case can expect several.
            EXPECT_NE(error.find(part), std::string::npos)
                << "missing '" << part << "' in: " << error;
        }
        // Good was valid and came before the fault, so an empty world shows that a load gives all
        // of its objects or none. If Good and Kid were still alive, the count below would be at
        // least 2.
        EXPECT_EQ(world.rootCount(), 0u);
        // The only TestSceneCounted left is the cached Plain prefab template, once loaded.
        EXPECT_LE(TestCounted::alive(), 1) << error;
    }
}

TEST_F(SceneLoaderTest, PrefabFileLoadsAsOneDetachedTemplate) {
    // "./Lid" starts at the object holding the reference, so it can be resolved inside the
    // template without any scene around it.
    files.prefab("Crate", R"({"name": "Crate", "components": [{"type": "TestSceneLifecycle",
        "fields": {"peer": {"ref": "./Lid"}}}], "children": [{"name": "Lid"}]})");
    std::string error;
    GameObject* crate = assets.prefab("Crate", error);
    ASSERT_NE(crate, nullptr) << error;
    EXPECT_EQ(assets.prefab("Crate", error), crate);  // loaded once
    // Loading a prefab must not put it into the world: no root appears, the template is inactive,
    // and its component has not been created, though its fields and references are already set.
    EXPECT_EQ(world.rootCount(), 0u);
    EXPECT_FALSE(crate->activeInHierarchy());
    EXPECT_FALSE(crate->getComponent<scene_test::TestLifecycle>()->isCreated());
    EXPECT_EQ(crate->getComponent<scene_test::TestLifecycle>()->peer.get(),
              crate->findChild("Lid"));

    // "persistent" is refused on a prefab's root just as it is on a child in a scene, and the
    // error gives the place within the prefab file.
    files.prefab("Keeper", R"({"name": "K", "persistent": true})");
    EXPECT_EQ(assets.prefab("Keeper", error), nullptr);
    EXPECT_NE(error.find("prefabs/Keeper.json: /persistent"), std::string::npos) << error;
}

TEST(AssetLibraryTest, ResolveKeepsPathsInsideTheFolder) {
    engine::World world;
    // The folder is given with a slash at its end, and the results below must not show a doubled
    // one. The paths are compared as text; the test puts no files there.
    engine::AssetLibrary assets(world, "/data/assets/");
    // The rule looks at each part of the path, not at where it ends up: "docs/.." would stay
    // within the folder but is refused for its "..". Empty parts are refused too, whether from a
    // doubled slash or from one at the end.
    const struct {
        const char* path;
        const char* resolved;  // empty: refused
    } cases[] = {
        {"docs/a.txt", "/data/assets/docs/a.txt"},
        {"a.txt", "/data/assets/a.txt"},
        {"", ""},
        {"/etc/passwd", ""},
        {"..", ""},
        {"../a.txt", ""},
        {"docs/../../a.txt", ""},
        {"docs/..", ""},
        {"docs//a.txt", ""},
        {"docs/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assets.resolve(c.path), c.resolved) << c.path;
    }
    // Scene and prefab names leave out folder and ending, which are added here; a name may still
    // contain subfolders.
    EXPECT_EQ(assets.scenePath("Menu"), "/data/assets/scenes/Menu.json");
    EXPECT_EQ(assets.prefabPath("props/Bottle"), "/data/assets/prefabs/props/Bottle.json");
    // The path scenes/../Menu.json would not leave the asset folder, yet the name is refused
    // because of its "..", and the refusal is again an empty string.
    EXPECT_EQ(assets.scenePath("../Menu"), "");
    // Without a folder the same rule leaves paths relative to the working directory.
    EXPECT_EQ(engine::resolveAssetPath("", "ui/a.png"), "ui/a.png");
    // An empty folder does not loosen the rule: a path that climbs is still refused.
    EXPECT_EQ(engine::resolveAssetPath("", "../a.png"), "");
}

}  // namespace
