// Collider dimensions, axes, centres and scaling, as rays see them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/log/Log.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::ColliderAxis;
using engine::CylinderCollider;
using engine::GameObject;
using engine::MeshCollider;
using engine::RaycastHit;
using engine::SphereCollider;
using physics_test::near;
using physics_test::PhysicsWorld;

using ColliderShapes = PhysicsWorld;

// Shared set-up for the two collider types the cases use with a radius, a height and an axis; the
// type is named at the call because it can't be deduced from the arguments.
template <class Round>
void round(GameObject& o, float radius, float height, ColliderAxis axis) {
    auto& c = o.addComponent<Round>();
    c.setRadius(radius);
    // The height is the whole length, a capsule's caps included: radius 0.5 with height 2 reaches
    // 1 from the centre, so a ray from 5 away end on travels 4. A capsule height of 0.2 is less
    // than its two caps need, and the expected 4.5 is that of a plain sphere of radius 0.5.
    c.setHeight(height);
    c.setDirection(axis);
}

// Each case is a row: build one object at the origin, cast one ray, compare distance and normal.
// No frame is stepped, so a collider has to be visible to rays as soon as it is made, scaled or
// turned.
TEST_F(ColliderShapes, RaysMeetTheAuthoredSurface) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;  // the object stands at the origin
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;  // < 0: no hit
        glm::vec3 normal;
    };
    // The less obvious numbers: the capsule cap begins at y = 0.5, so a ray at 0.8 is 0.3 above
    // its centre and meets it at z = -sqrt(0.25 - 0.09) = -0.4. That gives distance 4.6 and normal
    // (0, 0.3, -0.4) / 0.5. The ray at (0.49, -0.49) runs about 0.69 from the cylinder's axis,
    // outside the radius of 0.5 though inside the square around it.
    const Case cases[] = {
        {"box turned a quarter about y",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().setSize({2, 1, 1});
             // The quarter turn lays the 2 long side along z, so the near face is at -1; unturned,
             // the distance would be 4.5.
             o.transform().setEulerAngles({0, 90, 0});
         },
         {0, 0, -5},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"box with a centre offset",
         [](GameObject& o) {
             // The object stays at the origin and the shape alone moves, so the ray has to go
             // along x = 3.
             o.addComponent<BoxCollider>().setCenter({3, 0, 0});
         },
         {3, 0, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"box scaled per axis",
         [](GameObject& o) {
             o.addComponent<BoxCollider>();
             // The unit box becomes 4 deep, which puts its near face at z = -2.
             o.transform().setLocalScale({1, 1, 4});
         },
         {0, 0, -5},
         {0, 0, 1},
         3.0f,
         {0, 0, -1}},
        {"sphere takes its largest scale",
         [](GameObject& o) {
             o.addComponent<SphereCollider>();
             // The radius becomes 0.5 * 3 = 1.5 in every direction, even along z where the scale
             // is 1.
             o.transform().setLocalScale({1, 3, 1});
         },
         {0, 0, -5},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"sphere grazed",
         [](GameObject& o) { o.addComponent<SphereCollider>(); },
         {0, 0.51f, -5},
         {0, 0, 1},
         -1,
         {}},
        {"capsule side",
         [](GameObject& o) { round<CapsuleCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0, 0.4f, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule cap from the side",
         [](GameObject& o) { round<CapsuleCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0, 0.8f, -5},
         {0, 0, 1},
         4.6f,
         {0, 0.6f, -0.8f}},
        {"capsule top",
         [](GameObject& o) { round<CapsuleCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0, 5, 0},
         {0, -1, 0},
         4.0f,
         {0, 1, 0}},
        {"capsule along x",
         [](GameObject& o) { round<CapsuleCollider>(o, 0.5f, 2, ColliderAxis::X); },
         {-5, 0, 0},
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"capsule along z, scaled along it",
         [](GameObject& o) {
             round<CapsuleCollider>(o, 0.5f, 2, ColliderAxis::Z);
             // Half the length is 1 * 1.5, so the near cap is met at z = -1.5.
             o.transform().setLocalScale({1, 1, 1.5f});
         },
         {0, 0, -5},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"capsule shorter than its caps is a sphere",
         [](GameObject& o) { round<CapsuleCollider>(o, 0.5f, 0.2f, ColliderAxis::Y); },
         {0, 5, 0},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
        {"cylinder cap",
         [](GameObject& o) { round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0.3f, 5, 0},
         {0, -1, 0},
         4.0f,
         {0, 1, 0}},
        {"cylinder side near its rim",
         [](GameObject& o) { round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0, 0.99f, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"cylinder passed over",
         [](GameObject& o) { round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0, 1.01f, -5},
         {0, 0, 1},
         -1,
         {}},
        {"cylinder beside its corner",
         [](GameObject& o) { round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::Y); },
         {0.49f, 5, -0.49f},
         {0, -1, 0},
         -1,
         {}},
        {"cylinder along x, end on",
         [](GameObject& o) { round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::X); },
         {5, 0, 0},
         {-1, 0, 0},
         4.0f,
         {1, 0, 0}},
        {"cylinder scaled along its axis",
         [](GameObject& o) {
             round<CylinderCollider>(o, 0.5f, 2, ColliderAxis::Y);
             // The cap rises from y = 1 to y = 2, leaving 3 of the 5 to travel.
             o.transform().setLocalScale({1, 2, 1});
         },
         {0, 5, 0},
         {0, -1, 0},
         3.0f,
         {0, 1, 0}},
        {"convex mesh",
         [](GameObject& o) {
             std::vector<glm::vec3> cube;
             for (int i = 0; i < 8; ++i) {
                 // The three low bits of i pick the sign of x, y and z, which gives the eight
                 // corners of a unit cube: i = 5 is (0.5, -0.5, 0.5).
                 cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
             }
             o.addComponent<MeshCollider>().setPoints(cube);
         },
         {0.1f, 5, 0},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        GameObject& o = world.createObject(c.what);
        c.make(o);
        RaycastHit hit;
        const bool got = physics.raycast(c.origin, c.direction, hit);
        if (c.distance < 0.0f) {
            EXPECT_FALSE(got) << c.what << " at " << hit.distance;
        } else if (!got) {
            // A failure that doesn't stop the test, so the object is still removed below and the
            // remaining cases run. The hit is not compared, since nothing was found.
            ADD_FAILURE() << c.what << ": no hit";
        } else {
            // A hull's thin margin sits just outside its points.
            const float eps = std::string(c.what) == "convex mesh" ? 0.02f : 1e-4f;
            EXPECT_NEAR(hit.distance, c.distance, eps) << c.what;
            // Normals get ten times the distance tolerance: 1e-3 for the exact shapes, 0.2 for the
            // mesh.
            EXPECT_TRUE(near(hit.normal, c.normal, eps * 10)) << c.what;
        }
        // Removed at once, because the next case builds at the same spot and its ray would meet
        // this object too.
        world.destroyImmediate(o);
    }
}

// The child has no Rigidbody of its own, so its collider belongs to the parent's body. A hit must
// still tell the two shapes apart.
TEST_F(ColliderShapes, BodyWithSeveralCollidersReportsTheOneHit) {
    GameObject& body = world.createObject("Body");
    auto& base = body.addComponent<BoxCollider>();
    GameObject& head = world.createObject("Head", &body);
    head.transform().setLocalPosition({0, 2, 0});
    auto& ball = head.addComponent<SphereCollider>();
    // Added after both colliders exist, so the body has to gather them from its own object and
    // from the child.
    auto& rb = body.addComponent<engine::Rigidbody>();
    rb.setUseGravity(false);

    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 2, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), &ball);
    EXPECT_EQ(hit.gameObject(), &head);  // the collider's object; the body is on its parent
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(physics.raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), &base);

    // The centre of mass sits between them, nearer the bigger box.
    const glm::vec3 com = rb.worldCenterOfMass();
    EXPECT_GT(com.y, 0.0f);
    // Halfway would be y = 1. If weight follows volume, the box counts 1 and the ball about 0.52,
    // giving 2 * 0.52 / 1.52, about 0.69.
    EXPECT_LT(com.y, 1.0f);
}

TEST_F(ColliderShapes, BadDimensionsAreLoggedAndKeptSmall) {
    // Opened before any collider is made, so a warning is caught whether it comes from the setter
    // or from building the shape.
    engine::log::Capture log;
    GameObject& o = world.createObject("Odd");
    o.transform().setPosition({0, 0, 5});
    // A negative radius is not fatal: the sphere stays in the world, small but still hit by a ray
    // through its centre.
    o.addComponent<SphereCollider>().setRadius(-1.0f);
    GameObject& flat = world.createObject("Flat");
    // Three points span no volume, so no hull is simulated. The component stays on its object and
    // reports this through isSimulated.
    flat.addComponent<MeshCollider>().setPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "Odd");
    EXPECT_TRUE(log.contains("radius", engine::log::Level::Warning));
    EXPECT_TRUE(log.contains("3 points", engine::log::Level::Warning));
    EXPECT_FALSE(flat.getComponent<MeshCollider>()->isSimulated());
}

}  // namespace
