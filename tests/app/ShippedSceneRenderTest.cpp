// The shipped test stage (camera rig with the gun, lights, a table and a bottle) draws cleanly
// under the test scene's UI: the virus shows through its glass and the gun's own camera draws it
// over the scene.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/Assets.h"
#include "tests/support/Display.h"

namespace {

constexpr glm::ivec2 kSize{320, 180};

TEST(GlShippedScene, TestStageShowsTheVirusInItsBottleAndTheGunOnTopUnderTheUi) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    app::registerAllComponents();
    render_test::GlContext gl(kSize.x, kSize.y);
    ASSERT_TRUE(gl.ok()) << gl.error();
    engine::World world;
    auto& scenes = engine::SceneManager::install(world, test_support::testAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    ASSERT_TRUE(scenes.loadNow("TestScene"));
    std::string error;
    // The backdrop tints the whole stage a little; the stage's own colours are checked here.
    world.find("Canvas/Background")->setActive(false);

    engine::log::Capture capture;
    auto renderer = engine::Renderer::create(world, error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->drawFrame(kSize);
    EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();

    engine::Camera* main = engine::Camera::main(world);
    ASSERT_NE(main, nullptr);
    engine::GameObject* virus = world.find("TestStage/Bottle/Virus");
    engine::GameObject* gun = world.find("TestStage/Main Camera/Weapon Camera/Gun/Body");
    ASSERT_NE(virus, nullptr);
    ASSERT_NE(gun, nullptr);
    const glm::vec2 screen{kSize};
    const glm::vec3 v = main->worldToScreenPoint(virus->transform().position(), screen);
    const auto green = gl.pixel(static_cast<int>(v.x), static_cast<int>(v.y));
    EXPECT_GT(green[1], green[0]);
    EXPECT_GT(green[1], green[2]);

    auto* weapon = gun->transform().parent()->parent()->gameObject().getComponent<engine::Camera>();
    ASSERT_NE(weapon, nullptr);
    const glm::vec3 g = weapon->worldToScreenPoint(gun->transform().position(), screen);
    const auto withGun = gl.pixel(static_cast<int>(g.x), static_cast<int>(g.y));
    weapon->setEnabled(false);
    renderer->drawFrame(kSize);
    EXPECT_NE(gl.pixel(static_cast<int>(g.x), static_cast<int>(g.y)), withGun);
}

// At a lower render scale the 3D view is drawn smaller and stretched over the whole frame: the
// virus still shows where it would at full scale, and the far corner is drawn too.
TEST(GlShippedScene, ALowerRenderScaleStillFillsTheFrame) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    app::registerAllComponents();
    render_test::GlContext gl(kSize.x, kSize.y);
    ASSERT_TRUE(gl.ok()) << gl.error();
    engine::World world;
    auto& display = world.services().provide(std::make_unique<engine::DisplaySettings>());
    auto& scenes = engine::SceneManager::install(world, test_support::testAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    ASSERT_TRUE(scenes.loadNow("TestScene"));
    world.find("Canvas/Background")->setActive(false);
    std::string error;
    auto renderer = engine::Renderer::create(world, error);
    ASSERT_NE(renderer, nullptr) << error;
    // What the frame held before is magenta, so a part the stretched view misses shows.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    engine::log::Capture capture;
    display.renderScale = 0.5f;
    renderer->drawFrame(kSize);
    EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
    engine::Camera* main = engine::Camera::main(world);
    ASSERT_NE(main, nullptr);
    const glm::vec3 v = main->worldToScreenPoint(
        world.find("TestStage/Bottle/Virus")->transform().position(), glm::vec2(kSize));
    const auto green = gl.pixel(static_cast<int>(v.x), static_cast<int>(v.y));
    EXPECT_GT(green[1], green[0]);
    EXPECT_GT(green[1], green[2]);
    for (const glm::ivec2 at : {glm::ivec2(1, 1), kSize - 2}) {
        const auto p = gl.pixel(at.x, at.y);
        EXPECT_FALSE(p[0] > 200 && p[1] < 60 && p[2] > 200) << at.x << "," << at.y << " not drawn";
    }
}

}  // namespace
