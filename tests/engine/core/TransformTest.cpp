// Poses: Euler angles, axes, and composition through parents.

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"

namespace {

using engine::GameObject;
using engine::World;

::testing::AssertionResult near(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
    // Compares each component on its own by absolute difference, which must stay strictly below
    // `eps`. A NaN component compares false, so a broken pose fails instead of slipping through.
    if (glm::all(glm::epsilonEqual(got, want, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

// Reads are expected in [0, 360): -10 comes back as 350 and 720 + 15 as 15. The tolerance is a
// hundredth of a degree, wider than the default used for positions.
TEST(Transform, EulerDegreesRoundTripIntoZeroTo360) {
    struct Row {
        glm::vec3 set;
        glm::vec3 read;
    };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 135, 300}, {45, 135, 300}},
        {{80, 200, 10}, {80, 200, 10}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
        // Straight down and straight up: yaw survives, roll folds into it and reads 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
    };
    // One object serves all the rows, so each setter has to replace the previous rotation
    // completely. It has no parent, which is why the local and the world reading can share the
    // same expected angles.
    World world;
    GameObject& o = world.createObject("O");
    for (const Row& row : rows) {
        o.transform().setLocalEulerAngles(row.set);
        EXPECT_TRUE(near(o.transform().localEulerAngles(), row.read, 1e-2f))
            << row.set.x << "," << row.set.y << "," << row.set.z;
        // Same rotation through the world setters.
        o.transform().setEulerAngles(row.set);
        EXPECT_TRUE(near(o.transform().eulerAngles(), row.read, 1e-2f));
    }
}

TEST(Transform, AxesFollowYawPitchAndRoll) {
    // The sine and cosine of 45 degrees. In the last row pitch takes forward (0, 0, 1) to (0, -h,
    // h), then the yaw of 90 turns z into x and gives (h, -h, 0). Yaw first would give a different
    // vector.
    const float h = std::sqrt(0.5f);
    struct Row {
        const char* what;
        glm::vec3 euler;
        glm::vec3 forward, up, right;
    };
    const Row rows[] = {
        {"identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {"yaw right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"pitch down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"roll", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        // Pitch is applied before yaw: a camera turned right looks down along its new heading.
        {"yaw then pitch", {45, 90, 0}, {h, -h, 0}, {h, h, 0}, {0, 0, -1}},
    };
    World world;
    GameObject& o = world.createObject("O");
    for (const Row& row : rows) {
        o.transform().setEulerAngles(row.euler);
        EXPECT_TRUE(near(o.transform().forward(), row.forward)) << row.what;
        EXPECT_TRUE(near(o.transform().up(), row.up)) << row.what;
        EXPECT_TRUE(near(o.transform().right(), row.right)) << row.what;
    }
}

TEST(Transform, ChildPoseComposesWithItsParent) {
    World world;
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent);
    // With this yaw a local (x, y, z) turns into (z, y, -x). The child's offset (0, 0, 1) is
    // scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (1, 0, 0), which gives (3, 0, 0).
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    child.transform().setLocalEulerAngles({0, 90, 0});

    EXPECT_TRUE(near(child.transform().position(), {3, 0, 0}));
    EXPECT_TRUE(near(child.transform().eulerAngles(), {0, 180, 0}, 1e-2f));
    EXPECT_TRUE(near(child.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));

    // The way back undoes the same steps in reverse: less the parent's position it is (0, 0, -4),
    // turned back (4, 0, 0), and halved by the scale (2, 0, 0).
    child.transform().setPosition({1, 0, -4});
    EXPECT_TRUE(near(child.transform().localPosition(), {2, 0, 0}));
    EXPECT_TRUE(near(child.transform().position(), {1, 0, -4}));
    // The identity, with w first. To face along world z under a parent turned by 90, the child
    // needs a local yaw of -90, which reads as 270.
    child.transform().setRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(near(child.transform().localEulerAngles(), {0, 270, 0}, 1e-2f));

    const glm::vec3 p{0.3f, -2.0f, 5.0f};
    EXPECT_TRUE(
        near(child.transform().inverseTransformPoint(child.transform().transformPoint(p)), p));
    // Directions take the rotation alone: the result keeps length 1 despite the scale of 2, and
    // the parent's position is not added.
    EXPECT_TRUE(near(parent.transform().transformDirection({0, 0, 1}), {1, 0, 0}));
}

TEST(Transform, ReparentingKeepsWorldOrLocalPoseAsAsked) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    GameObject& c = world.createObject("C");
    a.transform().setPosition({10, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    // B and C start from the same pose, so the flag given to `setParent` is all that separates
    // their results.
    b.transform().setPosition({1, 2, 3});
    c.transform().setPosition({1, 2, 3});

    b.setParent(&a, true);
    EXPECT_TRUE(near(b.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(b.transform().forward(), {0, 0, 1}));
    // The kept local (1, 2, 3) is turned to (3, 2, -1) by A's yaw and then moved by 10 along x.
    c.setParent(&a, false);
    EXPECT_TRUE(near(c.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(c.transform().position(), {13, 2, -1}));
    b.setParent(nullptr, true);
    EXPECT_TRUE(near(b.transform().position(), {1, 2, 3}));
}

// World values are cached: each read below comes after the cache was filled, so a change that
// failed to mark what lies below it would read back the old pose.
TEST(Transform, CachedWorldPosesFollowEveryChangeAboveThem) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing.
        void (*change)(GameObject& root, GameObject& mid, GameObject& other);
        glm::vec3 leaf;  // the leaf's world position afterwards
    };
    // Each result follows from the leaf starting at (0, 1, 1). For example, turning the middle
    // swings the leaf's offset from (0, 0, 1) to (1, 0, 0), and the middle's own height of 1 makes
    // it (1, 1, 0).
    const Case cases[] = {
        {"the root moves",
         [](GameObject& r, GameObject&, GameObject&) {
             r.transform().setLocalPosition({5, 0, 0});
         },
         {5, 1, 1}},
        {"the middle turns",
         [](GameObject&, GameObject& m, GameObject&) {
             m.transform().setLocalEulerAngles({0, 90, 0});
         },
         {1, 1, 0}},
        {"the root scales",
         [](GameObject& r, GameObject&, GameObject&) {
             r.transform().setLocalScale({2, 2, 2});
         },
         {0, 2, 2}},
        {"the middle moves under another parent",
         [](GameObject&, GameObject& m, GameObject& o) { m.setParent(&o, false); },
         {0, 11, 1}},
        {"the leaf's world position is set",
         [](GameObject&, GameObject& m, GameObject&) {
             // The leaf is the middle's only child, hence index 0.
             m.child(0).transform().setPosition({7, 7, 7});
         },
         {7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case, so that one change cannot carry over into the next expected
        // position.
        World world;
        GameObject& root = world.createObject("Root");
        GameObject& mid = world.createObject("Mid", &root);
        GameObject& leaf = world.createObject("Leaf", &mid);
        GameObject& other = world.createObject("Other");
        other.transform().setPosition({0, 10, 0});
        mid.transform().setLocalPosition({0, 1, 0});
        leaf.transform().setLocalPosition({0, 0, 1});
        ASSERT_TRUE(near(leaf.transform().position(), {0, 1, 1}));
        // Both counters are taken after the read above and compared only for being different, so
        // the test does not fix how far a change advances them.
        const std::uint32_t version = leaf.transform().worldVersion();
        const std::uint64_t serial = engine::Transform::changeSerial();

        c.change(root, mid, other);
        EXPECT_NE(leaf.transform().worldVersion(), version);
        EXPECT_NE(engine::Transform::changeSerial(), serial);
        EXPECT_TRUE(near(leaf.transform().position(), c.leaf));
        // The fourth column of the matrix holds the translation. The next check goes through the
        // inverse, which must have followed the change as well.
        EXPECT_TRUE(near(glm::vec3(leaf.transform().localToWorld()[3]), c.leaf));
        EXPECT_TRUE(near(leaf.transform().inverseTransformPoint(c.leaf), {0, 0, 0}));
    }
}

TEST(Transform, AnUnrelatedChangeLeavesTheVersionAsItWas) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    (void)a.transform().position();
    const std::uint32_t version = a.transform().worldVersion();
    // B is neither above nor below A, so A's cached pose stays valid.
    b.transform().setLocalPosition({1, 2, 3});
    EXPECT_EQ(a.transform().worldVersion(), version);
}

TEST(Transform, MovingAndTurning) {
    World world;
    GameObject& o = world.createObject("O");
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().translate({0, 0, 2});  // along its own forward
    EXPECT_TRUE(near(o.transform().position(), {2, 0, 0}));
    o.transform().translate({0, 0, 2}, engine::Space::World);
    EXPECT_TRUE(near(o.transform().position(), {2, 0, 2}));
    // The second yaw of 90 adds to the first, so forward ends at 180 degrees, along -z.
    o.transform().rotate({0, 90, 0});
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, -1}));

    o.transform().lookAt({2, 0, 12});
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, 1}));
    EXPECT_TRUE(near(o.transform().up(), {0, 1, 0}));
    // Along the up vector any heading will do, but forward must point at the target. An exact
    // position, so the degenerate cross product is exactly zero.
    o.transform().setPosition({2, 0, 2});
    // Seen from (2, 0, 2), each target lies exactly along `worldUp` or exactly against it; (2, 10,
    // 2), for instance, is straight above.
    struct Row {
        glm::vec3 target;
        glm::vec3 worldUp;
        glm::vec3 forward;
    };
    const Row rows[] = {
        {{2, 10, 2}, {0, 1, 0}, {0, 1, 0}},
        {{2, -10, 2}, {0, 1, 0}, {0, -1, 0}},
        {{2, 0, 12}, {0, 0, 1}, {0, 0, 1}},
        {{2, 0, -12}, {0, 0, 1}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        o.transform().lookAt(row.target, row.worldUp);
        EXPECT_TRUE(near(o.transform().forward(), row.forward));
        // This also catches a collapsed axis, since a zero right or up would make the product
        // zero.
        EXPECT_TRUE(near(glm::cross(o.transform().right(), o.transform().up()), row.forward))
            << "axes stay a right-handed frame";
    }
}

}  // namespace
