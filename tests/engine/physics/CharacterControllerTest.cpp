// The character capsule: landing, sliding along walls, and being seen as a collider.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

namespace {

using engine::CharacterController;
using engine::Collider;
using engine::GameObject;
using physics_test::near;
using physics_test::OnUpdate;
using physics_test::PhysicsWorld;

struct CharacterControllerTest : PhysicsWorld {
    // A standing body: a capsule 2 high with its feet at the object's origin.
    CharacterController& player(const glm::vec3& feet) {
        GameObject& o = world.createObject("Player");
        o.transform().setPosition(feet);
        auto& cc = o.addComponent<CharacterController>();
        cc.setCenter({0, 1, 0});
        return cc;
    }

    // Moves with gravity every frame, as a player body does, plus a steady walk.
    void drive(CharacterController& cc, glm::vec3 walk, float* fallSpeed) {
        cc.gameObject().addComponent<OnUpdate>().fn = [&cc, walk, fallSpeed, this] {
            const float dt = world.time().deltaTime;
            if (!cc.isGrounded()) *fallSpeed -= 20.0f * dt;
            cc.move((walk + glm::vec3(0, *fallSpeed, 0)) * dt);
        };
    }
};

TEST_F(CharacterControllerTest, LandsOnTheFloorAndIsGrounded) {
    floor();
    for (float startY : {3.0f, -0.3f}) {  // from the air, and from half sunk in the floor
        CharacterController& cc = player({0, startY, 0});
        float fall = 0.0f;
        drive(cc, {0, 0, 0}, &fall);
        frames(2);
        if (startY > 0.0f) {
            EXPECT_FALSE(cc.isGrounded());
            EXPECT_LT(cc.velocity().y, 0.0f);
        }
        frames(60);
        EXPECT_TRUE(cc.isGrounded()) << startY;
        // Resting at most a skin above the floor, never in it.
        EXPECT_GT(cc.transform().position().y, -0.005f) << startY;
        EXPECT_LT(cc.transform().position().y, cc.skinWidth() + 0.01f) << startY;
        EXPECT_NEAR(cc.velocity().y, 0.0f, 0.5f) << startY;
        world.destroyImmediate(cc.gameObject());
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    floor();
    box("Wall", {2.0f, 1.0f, 0}, {1, 2, 20});  // its face at x = 1.5
    box("Zone", {0.5f, 1.0f, 2}, {1, 2, 1}).getComponent<engine::BoxCollider>()->setTrigger(true);
    CharacterController& cc = player({0, 0, 0});
    float fall = 0.0f;
    drive(cc, {4, 0, 4}, &fall);  // diagonally into the wall
    frames(50);                   // one second
    const glm::vec3 at = cc.transform().position();
    EXPECT_NEAR(at.x, 1.5f - cc.radius() - cc.skinWidth(), 0.02f);
    EXPECT_NEAR(at.z, 4.0f, 0.1f);  // the part along the wall is kept
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NE(cc.collisionFlags() & engine::kCollidedSides, 0u);
    EXPECT_NEAR(cc.velocity().z, 4.0f, 0.1f);
    EXPECT_NEAR(cc.velocity().x, 0.0f, 0.1f);
}

TEST_F(CharacterControllerTest, IsSeenAsACollider) {
    CharacterController& cc = player({0, 0, 5});
    EXPECT_EQ(hitName({0, 1, 0}, {0, 0, 1}), "Player");
    std::vector<Collider*> found;
    physics.overlapSphere({0, 1, 3}, 2.0f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &cc);

    // Tipping the body over does not tip the capsule: 0.9 above its centre is still inside it.
    GameObject& tipped = world.createObject("Tipped");
    tipped.transform().setPosition({3, 0, 5});
    tipped.transform().setEulerAngles({90, 0, 0});
    tipped.addComponent<CharacterController>();
    EXPECT_EQ(hitName({3, 0.9f, 0}, {0, 0, 1}), "Tipped");
}

TEST(CharacterControllerAlone, MovesFreelyWithoutPhysics) {
    engine::World world;
    GameObject& o = world.createObject("Player");
    auto& cc = o.addComponent<CharacterController>();
    EXPECT_EQ(cc.move({1, -2, 0}), engine::kCollidedNone);
    EXPECT_TRUE(near(o.transform().position(), {1, -2, 0}));
    EXPECT_FALSE(cc.isGrounded());
}

}  // namespace
