// Camera rays and projections agree with each other and with the +x right, +y up, +z forward
// frame, for a turned camera too.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

// With a 90 degree vertical field of view the half angle is 45 degrees, whose tangent is 1, so the
// top edge has y/z = 1. The right edge scales that by the aspect, 1920/1080, about 1.78.
TEST(Camera, CentreRayIsForwardAndEdgesFollowTheFieldOfView) {
    engine::World world;
    auto& cam = world.createObject("Cam").addComponent<engine::Camera>();
    cam.fieldOfView = 90.0f;
    const engine::Ray centre = cam.screenPointToRay(kScreen * 0.5f, kScreen);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-6f);

    // Top of the screen at 45 degrees up, right edge further out by the aspect.
    const engine::Ray top = cam.screenPointToRay({960.0f, 0.0f}, kScreen);
    // Dividing by z compares slopes, so the result doesn't depend on the length of the direction.
    EXPECT_NEAR(top.direction.y / top.direction.z, 1.0f, 1e-5f);
    const engine::Ray right = cam.screenPointToRay({1920.0f, 540.0f}, kScreen);
    EXPECT_NEAR(right.direction.x / right.direction.z, 1920.0f / 1080.0f, 1e-5f);
}

TEST(Camera, WorldToScreenInvertsScreenPointToRayForATurnedCamera) {
    engine::World world;
    auto& obj = world.createObject("Cam");
    obj.transform().setPosition({3.0f, 1.5f, -4.0f});
    obj.transform().setEulerAngles({10.0f, 35.0f, 0.0f});
    auto& cam = obj.addComponent<engine::Camera>();
    // The centre alone would hide a flipped or swapped axis; the two points near opposite corners
    // show it.
    const glm::vec2 points[] = {{100.0f, 80.0f}, {960.0f, 540.0f}, {1800.0f, 1000.0f}};
    for (glm::vec2 p : points) {
        const engine::Ray ray = cam.screenPointToRay(p, kScreen);
        // Points along one ray share a pixel, so the 7 units are arbitrary as long as they lie in
        // front of the camera, which the positive z below confirms.
        const glm::vec3 screen = cam.worldToScreenPoint(ray.origin + ray.direction * 7.0f, kScreen);
        EXPECT_NEAR(screen.x, p.x, 1e-2f);
        EXPECT_NEAR(screen.y, p.y, 1e-2f);
        EXPECT_GT(screen.z, 0.0f);
    }
}

TEST(Camera, ViewProjectionPutsThingsToTheRightAndAboveWhereTheRaysSayTheyAre) {
    engine::World world;
    auto& obj = world.createObject("Cam");
    obj.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // looking along world +x
    auto& cam = obj.addComponent<engine::Camera>();
    // The view matrix applies first, since glm multiplies column vectors from the right.
    const glm::mat4 vp = cam.projectionMatrix(kScreen.x / kScreen.y) * cam.viewMatrix();
    const engine::Ray ray = cam.screenPointToRay({1500.0f, 200.0f}, kScreen);
    const glm::vec4 clip = vp * glm::vec4(ray.origin + ray.direction * 5.0f, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Pixel x = 1500 maps to 0.5625 in the -1 to 1 range. Screen y runs down while clip y runs up,
    // so y = 200 is subtracted from 1 and gives about 0.63.
    EXPECT_NEAR(ndc.x, 1500.0f / 1920.0f * 2.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 1.0f - 200.0f / 1080.0f * 2.0f, 1e-4f);
}

// The tagged camera is created second, so simply taking the first one found would fail. Disabling
// it falls back to the untagged camera, and deactivating that one's object leaves null.
TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
    engine::World world;
    auto& a = world.createObject("A").addComponent<engine::Camera>();
    auto& bObj = world.createObject("B");
    bObj.setTag("MainCamera");
    auto& b = bObj.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(world), &b);
    b.setEnabled(false);
    EXPECT_EQ(engine::Camera::main(world), &a);
    a.gameObject().setActive(false);
    EXPECT_EQ(engine::Camera::main(world), nullptr);
}

}  // namespace
