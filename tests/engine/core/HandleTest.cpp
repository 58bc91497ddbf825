// Weak handles read empty once their target is gone, and a reused slot never brings an old
// handle back.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::World;

struct Probe : Component {};
struct Other : Component {};

TEST(Handle, EmptyOnceTheTargetIsDestroyed) {
    struct Row {
        const char* what;
        std::function<void(World&, GameObject& object, Probe& probe)> destroy;
        // Holds for the object and for its other component alike: destroying one component must
        // leave both in place.
        bool objectSurvives;
    };
    const Row rows[] = {
        {"object destroyed", [](World& w, GameObject& o, Probe&) { w.destroy(o); }, false},
        {"component destroyed", [](World& w, GameObject&, Probe& p) { w.destroy(p); }, true},
        {"parent of the object destroyed",
         [](World& w, GameObject& o, Probe&) { w.destroy(*o.parent()); }, false},
    };
    for (const Row& row : rows) {
        World world;
        GameObject& parent = world.createObject("Parent");
        GameObject& object = world.createObject("Object", &parent);
        Probe& probe = object.addComponent<Probe>();
        Other& other = object.addComponent<Other>();
        const Handle<GameObject> ho(object);
        const Handle<Probe> hp(probe);
        // A handle converted to the base type has to go empty together with the one it was made
        // from.
        const Handle<Component> hpBase(hp);
        const Handle<Other> hother(other);

        row.destroy(world, object, probe);
        // destroy() only marks the target: the handles still resolve here, and the step below
        // carries the removal out.
        EXPECT_EQ(ho.get(), &object) << row.what << ": valid until the end of the frame";
        EXPECT_EQ(hp.get(), &probe) << row.what;
        world.step(0.02f);
        EXPECT_EQ(hp.get(), nullptr) << row.what;
        EXPECT_FALSE(hpBase) << row.what;
        EXPECT_TRUE(hp == nullptr) << row.what;
        EXPECT_EQ(ho.get() != nullptr, row.objectSurvives) << row.what;
        EXPECT_EQ(hother.get() != nullptr, row.objectSurvives) << row.what;
    }
}

// The counterpart of the deferred destroy: no step is needed, and the object's component goes with
// it.
TEST(Handle, DestroyImmediateEmptiesAtOnce) {
    World world;
    GameObject& o = world.createObject("O");
    const Handle<GameObject> h(o);
    const Handle<Probe> hp(o.addComponent<Probe>());
    world.destroyImmediate(o);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(hp.get(), nullptr);
}

TEST(Handle, ReusedSlotsDoNotResurrectOldHandles) {
    World world;
    std::vector<Handle<GameObject>> oldObjects;
    std::vector<Handle<Probe>> oldProbes;
    std::vector<std::uint32_t> oldSlots;
    // Each round records two slots, one for the object and one for its component, which makes 32
    // in all.
    for (int i = 0; i < 16; ++i) {
        GameObject& o = world.createObject("Old" + std::to_string(i));
        oldObjects.emplace_back(o);
        oldProbes.emplace_back(o.addComponent<Probe>());
        oldSlots.push_back(o.handleSlot());
        oldSlots.push_back(oldProbes.back()->handleSlot());
    }
    // Each immediate destroy takes the first root off the list, so index 0 is the next one until
    // the count reaches zero.
    while (world.rootCount() > 0)
        world.destroyImmediate(world.root(0));

    std::vector<Handle<GameObject>> fresh;
    int reused = 0;
    for (int i = 0; i < 16; ++i) {
        GameObject& o = world.createObject("New" + std::to_string(i));
        Probe& p = o.addComponent<Probe>();
        fresh.emplace_back(o);
        // Objects and components are looked up in one common list of old slots, so a slot that
        // passes from one kind to the other counts as reused too.
        for (std::uint32_t slot : {o.handleSlot(), p.handleSlot()}) {
            reused += std::count(oldSlots.begin(), oldSlots.end(), slot) > 0 ? 1 : 0;
        }
    }
    // If no slot came back, the old handles would read empty for lack of a new occupant, and the
    // checks below would prove nothing.
    ASSERT_GT(reused, 0) << "the fixture must reuse slots to show anything";
    for (const auto& h : oldObjects)
        EXPECT_EQ(h.get(), nullptr);
    for (const auto& h : oldProbes)
        EXPECT_EQ(h.get(), nullptr);
    // The new handles must find their own objects while the old ones stay empty, which rules out a
    // lookup by slot number alone.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_NE(fresh[i].get(), nullptr);
        EXPECT_EQ(fresh[i]->name(), "New" + std::to_string(i));
    }
}

TEST(Handle, EqualityNamesTheSameTarget) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    const Handle<GameObject> ha(a);
    // A handle made from a pointer equals one made from a reference to the same object, and a null
    // pointer gives the same handle as the default constructor.
    EXPECT_TRUE(ha == Handle<GameObject>(&a));
    EXPECT_FALSE(ha == Handle<GameObject>(b));
    EXPECT_TRUE(Handle<GameObject>() == Handle<GameObject>(nullptr));
    EXPECT_FALSE(ha == nullptr);
    world.destroyImmediate(a);
    EXPECT_TRUE(ha == nullptr);
    // Comparing what get() returns would not do for two handles, since both give null here.
    // Comparison with nullptr asks whether the target is gone; comparison between handles asks
    // whether they were made for the same target.
    EXPECT_FALSE(ha == Handle<GameObject>()) << "a dead handle is not an empty one";
}

}  // namespace
