// The shipped prop prefabs that carry a motion: each loads cleanly and its moving part moves.

#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "game/props/PropComponents.h"
#include "tests/game/props/PropsTestSupport.h"
#include "tests/support/Assets.h"

namespace {

// Holds copies, so a pose taken earlier stays as it was while the world steps on.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

Pose poseOf(const engine::GameObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

// The absolute value matters because a quaternion and its negative are the same rotation. The dot
// product is the cosine of half the angle between them, so this limit lets turns under about half
// a degree count as standing still.
bool moved(const Pose& a, const Pose& b) {
    return glm::length(a.position - b.position) > 1e-3f ||
           std::abs(glm::dot(a.rotation, b.rotation)) < 1.0f - 1e-5f;
}

TEST(PropPrefabs, EachMovingPropLoadsCleanlyAndItsMovingPartMoves) {
    app::registerAllComponents();
    game::registerPropComponents();
    const struct {
        const char* prefab;
        const char* part;  // below the instance's root; "" for the root
    } cases[] = {{"props/Fan", "Rotor"},
                 {"props/Rope", ""},
                 {"props/Door", "Panel"},
                 {"props/Fly", ""},
                 {"props/Drone", "Rotor0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        // A new world for each prefab, so no prop affects the next and the time starts afresh.
        props_test::PropWorld w;
        engine::AssetLibrary assets(w.world, test_support::gameAssets());
        // Set up before the prefab is loaded, so that warnings raised while loading are caught.
        engine::log::Capture capture;
        std::string error;
        engine::GameObject* prefab = assets.prefab(c.prefab, error);
        ASSERT_NE(prefab, nullptr) << error;
        EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
        engine::GameObject& prop = w.world.instantiate(*prefab);
        engine::GameObject* part = std::string(c.part).empty() ? &prop : prop.findChild(c.part);
        ASSERT_NE(part, nullptr);
        // The first pose is taken after one step, so a prop that merely jumps to its starting
        // place does not count as moving.
        w.step();
        const Pose before = poseOf(*part);
        w.until(2.2);  // off any whole turn or swing, which would end where it began
        EXPECT_TRUE(moved(before, poseOf(*part)));
    }
}

}  // namespace
