// Queries and how colliders follow their objects.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using physics_test::near;
using physics_test::OnUpdate;
using physics_test::PhysicsWorld;

using PhysicsQueries = PhysicsWorld;
using PhysicsSync = PhysicsWorld;

// ---------------------------------------------------------------------------------------------
// Ray casts

TEST_F(PhysicsQueries, NearestHitComesFirstWithItsFields) {
    // Created before the nearer box, so the order of hits below can't come from the order of
    // creation.
    GameObject& far = box("Far", {0, 0, 10});
    GameObject& bottle = box("Bottle", {0, 0, 5});
    bottle.setTag("Bottle");
    Rigidbody& body = bottle.addComponent<Rigidbody>();
    // Kinematic, so the frame stepped later doesn't let it fall; it is here to fill in the hit's
    // rigidbody.
    body.setKinematic(true);

    RaycastHit hit;
    // The distance is in world units whatever the length of the direction: 4.5 here, not 4.5 / 3 =
    // 1.5.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 3}, hit));  // not unit length
    EXPECT_EQ(hit.gameObject(), &bottle);
    EXPECT_EQ(hit.tag(), "Bottle");
    EXPECT_EQ(hit.rigidbody.get(), &body);
    EXPECT_EQ(hit.collider.get(), bottle.getComponent<BoxCollider>());
    EXPECT_TRUE(near(hit.point, {0, 0, 4.5f}));
    EXPECT_TRUE(near(hit.normal, {0, 0, -1}));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    std::vector<RaycastHit> all;
    ASSERT_EQ(physics.raycastAll({0, 0, 0}, {0, 0, 1}, all), 2u);
    EXPECT_EQ(all[0].gameObject(), &bottle);
    EXPECT_EQ(all[1].gameObject(), &far);
    // A collider without a Rigidbody is still hit, with an empty body handle.
    EXPECT_FALSE(all[1].rigidbody);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
    EXPECT_EQ(all[1].tag(), "Untagged");

    // The hit holds handles: once the object is gone they read empty.
    world.destroy(bottle);
    // Destruction has taken effect once a frame has run; the handles are read after that.
    frames(1);
    EXPECT_EQ(hit.gameObject(), nullptr);
    // Empty, unlike the "Untagged" of a live object that was given no tag.
    EXPECT_EQ(hit.tag(), "");
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(PhysicsQueries, RayLimits) {
    box("Near", {0, 0, 5});
    // The layer is set on the collider, not on its object. The wall stands behind Near on the same
    // line, so it is reported when Near is masked out or skipped.
    box("Wall", {0, 0, 20}, {10, 10, 1}).getComponent<BoxCollider>()->setLayer(3);

    struct Case {
        const char* what;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        engine::LayerMask mask;
        std::string expected;
    };
    // An empty expected name means no hit. Near's face is at 4.5, so a limit of 4.4 stops just
    // short. A ray starting inside Near doesn't report it and goes on to the wall, and a zero
    // direction is a miss rather than an error.
    const Case cases[] = {
        {"in range", {0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, "Near"},
        {"short of the surface", {0, 0, 0}, {0, 0, 1}, 4.4f, engine::kAllLayers, ""},
        {"layer masked out", {0, 0, 0}, {0, 0, 1}, 100, ~engine::layerBit(0), "Wall"},
        {"only layer 3", {0, 0, 0}, {0, 0, 1}, 100, engine::layerBit(3), "Wall"},
        {"no layer", {0, 0, 0}, {0, 0, 1}, 100, 0, ""},
        {"starts inside", {0, 0, 5}, {0, 0, 1}, 100, engine::kAllLayers, "Wall"},
        {"away from everything", {0, 0, 0}, {0, 0, -1}, 100, engine::kAllLayers, ""},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, engine::kAllLayers, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitName(c.origin, c.direction, c.maxDistance, c.mask), c.expected) << c.what;
    }
}

TEST_F(PhysicsQueries, OverlapSphereFindsWhatTouchesIt) {
    box("Inside", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    box("Touching", {1.4f, 0, 0});  // its near face is at 0.9, inside a radius of 1
    box("Outside", {3, 0, 0});
    GameObject& pair = box("Pair", {0, 0, -1.4f});
    // The centre lands at z = -1.4 + 0.5 = -0.9, so this sphere reaches to -0.4, while the box's
    // near face is at -0.9.
    pair.addComponent<SphereCollider>().setCenter({0, 0, 0.5f});
    // Puts both shapes on one body, so the query has to list colliders and not bodies.
    pair.addComponent<Rigidbody>().setUseGravity(false);
    // Its lower face is at y = 0.7, within the radius; the mask alone keeps it out of the first
    // query.
    box("Masked", {0, 1.2f, 0}).getComponent<BoxCollider>()->setLayer(5);

    std::vector<Collider*> found;
    physics.overlapSphere({0, 0, 0}, 1.0f, found, ~engine::layerBit(5));
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->gameObject().name());
    // Sorted so that the comparison doesn't depend on the order of the results.
    std::sort(names.begin(), names.end());
    // Both of Pair's colliders reach into the sphere; each collider is listed once.
    EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Pair", "Pair", "Touching"}));

    physics.overlapSphere({0, 0, 0}, 1.0f, found);
    // Masked joins the other four. The vector still held those four from before, so 5 rather than
    // 9 shows that each query replaces its contents; the next one leaves it empty.
    EXPECT_EQ(found.size(), 5u);
    physics.overlapSphere({50, 0, 0}, 1.0f, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsQueries, TriggersAreSeenButNothingBumpsIntoThem) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 1, 4});
    // A trigger stays visible to rays but gives no contact response.
    zone.getComponent<BoxCollider>()->setTrigger(true);
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 2, 0});
    ball.addComponent<SphereCollider>().setRadius(0.2f);
    ball.addComponent<Rigidbody>();
    EXPECT_EQ(hitName({0, 5, 0}, {0, -1, 0}), "Ball");
    EXPECT_EQ(hitName({-3, 0, 0}, {1, 0, 0}), "Zone");
    frames(50);
    // Resting on the zone, the ball's centre would stop at 0.5 + 0.2 = 0.7; below -1 it is past
    // the zone's underside at -0.5.
    EXPECT_LT(ball.transform().position().y, -1.0f);  // fell through it
}

// ---------------------------------------------------------------------------------------------
// Following transforms

TEST_F(PhysicsSync, RaySeesAColliderWhereItsObjectIsThisFrame) {
    GameObject& target = box("Target", {0, 0, 5});
    frames(1);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Target");

    // Moved between frames through its transform.
    target.transform().setPosition({3, 0, 5});
    frames(1);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "");
    EXPECT_EQ(hitName({3, 0, 0}, {0, 0, 1}), "Target");

    // Moved every frame inside onUpdate, and shot at in the same onUpdate after the move.
    float x = 3.0f;
    std::vector<std::string> seen;
    // Runs inside each frame and captures locals by reference, so frames must be called while they
    // are alive.
    target.addComponent<OnUpdate>().fn = [&] {
        x += 1.0f;
        target.transform().setPosition({x, 0, 5});
        // The first ray aims at the new place and the second at the one just left, a full unit
        // away from a box that reaches 0.5. "Target/" means hit, then miss; a collider lagging
        // behind by one move would give "/Target".
        seen.push_back(hitName({x, 0, 0}, {0, 0, 1}) + "/" + hitName({x - 1.0f, 0, 0}, {0, 0, 1}));
    };
    frames(4);
    // Guards the comparison below, which would also pass with no entries at all.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen, std::vector<std::string>(seen.size(), "Target/"));
}

TEST_F(PhysicsSync, ChildCollidersRideOnTheirParent) {
    GameObject& drone = world.createObject("Drone");
    drone.transform().setPosition({0, 2, 0});
    GameObject& bottle = box("Bottle", {0, 0, 0}, glm::vec3(0.2f), &drone);
    // Replaces the world position set by box with an offset from the drone, 5 ahead of it along
    // its z.
    bottle.transform().setLocalPosition({0, 0, 5});
    frames(1);
    EXPECT_EQ(hitName({0, 2, 0}, {0, 0, 1}), "Bottle");

    // Only the parent moves and turns: 90 degrees about y takes local +z to world +x.
    drone.transform().setPosition({10, 2, 0});
    drone.transform().setEulerAngles({0, 90, 0});
    frames(1);
    EXPECT_EQ(hitName({0, 2, 0}, {0, 0, 1}), "");
    RaycastHit hit;
    // The bottle is now at (10, 2, 0) + (5, 0, 0) = (15, 2, 0). With a side of 0.2, its near face
    // is at z = -0.1.
    ASSERT_TRUE(physics.raycast({15, 2, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &bottle);
    EXPECT_NEAR(hit.point.z, -0.1f, 1e-3f);
}

TEST_F(PhysicsSync, ScaleScalesShapesAndZeroScaleRemovesThem) {
    GameObject& b = world.createObject("Ball");
    b.transform().setPosition({0, 0, 5});
    b.addComponent<SphereCollider>();  // radius 0.5
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    b.transform().setLocalScale({2, 1, 1});  // a sphere takes its largest axis
    // Brings the colliders up to date by hand, as no frame runs in this test.
    physics.syncTransforms();
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    // A broken bottle stays in the scene at zero scale and must not be hit again.
    b.transform().setLocalScale(glm::vec3(0.0f));
    physics.syncTransforms();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // The component is still on the object; its shape alone has left the simulation. Restoring the
    // scale brings it back without adding the collider again.
    EXPECT_FALSE(b.getComponent<Collider>()->isSimulated());

    b.transform().setLocalScale(glm::vec3(1.0f));
    physics.syncTransforms();
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsSync, DeactivatedAndDestroyedObjectsLeaveTheSimulation) {
    GameObject& level = world.createObject("Level");
    GameObject& bottle = box("Bottle", {0, 0, 5}, glm::vec3(1.0f), &level);
    bottle.addComponent<Rigidbody>().setKinematic(true);
    box("Wall", {0, 0, 10});
    EXPECT_EQ(physics.colliderCount(), 2u);
    // The wall has no Rigidbody, so it counts as a collider but not as a body.
    EXPECT_EQ(physics.bodyCount(), 1u);

    level.setActive(false);  // the parent, so the bottle goes with it
    // No frame runs between the switch and the ray: deactivating takes effect at once, as do
    // reactivating and disabling a collider below.
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Wall");
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.bodyCount(), 0u);

    level.setActive(true);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Bottle");

    bottle.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Wall");
    bottle.getComponent<BoxCollider>()->setEnabled(true);

    // Destroying the parent takes the bottle with it, and the frame that follows lets the removal
    // happen before the counts are read.
    world.destroy(level);
    frames(1);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Wall");
    EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(PhysicsSync, InstallingLateAdoptsWhatIsAlreadyLive) {
    // The fixture's physics member, and hitName which uses it, belong to the service removed here.
    // The rest of this test must go through late instead.
    world.services().remove<engine::Physics>();
    GameObject& ball = box("Ball", {0, 5, 0});
    ball.addComponent<Rigidbody>();
    box("Wall", {0, 0, 5});
    frames(5);  // no physics: nothing falls
    EXPECT_TRUE(near(ball.transform().position(), {0, 5, 0}));

    // Install has to pick up the components that are already in the world, since nothing is added
    // to it afterwards.
    engine::Physics& late = engine::Physics::install(world);
    EXPECT_EQ(late.colliderCount(), 2u);
    EXPECT_EQ(late.bodyCount(), 1u);
    frames(5);
    EXPECT_LT(ball.transform().position().y, 5.0f);
    RaycastHit hit;
    // The ball is still far above this ray, which leaves the wall as the one thing in its way.
    EXPECT_TRUE(late.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST(PhysicsComponents, RegisteredUnderSceneNamesWithTheirFields) {
    // Fills the shared registry, so it must come before the lookups.
    engine::registerPhysicsComponents();
    const engine::ComponentRegistry& r = engine::componentRegistry();
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider",
                             "MeshCollider", "Rigidbody", "CharacterController"}) {
        EXPECT_NE(r.find(name), nullptr) << name;
    }
    const engine::ComponentType* capsule = r.find("CapsuleCollider");
    // Stops the test here if the type is absent, because the loop below dereferences the pointer.
    ASSERT_NE(capsule, nullptr);
    // Fields are looked up by these exact strings, which need not match the setters: setTrigger
    // goes with "isTrigger".
    for (const char* field : {"center", "isTrigger", "layer", "radius", "height", "direction"}) {
        EXPECT_NE(capsule->findField(field), nullptr) << field;
    }
}

}  // namespace
