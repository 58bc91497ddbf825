// The renderer draws what the cameras see, in their order, lit by the lights, with glass blended
// over what lies behind it and the UI on top. Checked by reading back pixels of small frames.

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>

#include "GlTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Display.h"

namespace {

using engine::Color;
using engine::MeshRenderer;
using engine::MeshShape;
using Pixel = std::array<int, 4>;

// Frames are 96 by 64 pixels, so the default probe of draw(), kSize / 2, reads pixel (48, 32).
// Other probes are fixed offsets or coordinates chosen for this size, so changing it means placing
// them again.
constexpr glm::ivec2 kSize{96, 64};
const Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

class GlRenderer : public ::testing::Test {
protected:
    // A skip or fatal failure in SetUp keeps gtest from running the test body, so the tests can
    // use gl_ without checking it.
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl_ = std::make_unique<render_test::GlContext>(kSize.x, kSize.y);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
    }

    // An unturned camera looks along +z with +x to the right of the screen. Its black background
    // has no red, green or blue, so a zero channel can be read as nothing of that colour being
    // drawn there.
    engine::Camera& camera(const char* name = "Camera", glm::vec3 at = {0, 0, 0}) {
        auto& cam = world_.createObject(name).addComponent<engine::Camera>();
        cam.transform().setPosition(at);
        cam.background = kBackground;
        return cam;
    }

    // A prop with no light on it still shows an ambient share, about 64 of 255 for a full channel,
    // plus its emissive colour. Tests that need exact pixels therefore use emissive, often with a
    // black colour, and read 0 or 255.
    MeshRenderer& prop(MeshShape shape, glm::vec3 at, Color color) {
        auto& r = world_.createObject("Prop").addComponent<MeshRenderer>();
        r.shape = shape;
        r.color = color;
        r.transform().setPosition(at);
        return r;
    }

    // A directional light shining straight ahead, onto the faces the camera sees.
    engine::Light& frontLight() {
        auto& l = world_.createObject("Sun").addComponent<engine::Light>();
        l.intensity = 1.0f;
        return l;
    }

    // Canvases draw in ascending sort order: one with order 1 covers one with order 0 where they
    // overlap, whichever was created first.
    engine::GameObject& canvas(int sortOrder = 0) {
        auto& o = world_.createObject("Canvas");
        o.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return o;
    }

    // An element spanning the anchors' fraction of the screen.
    engine::GameObject& element(engine::GameObject& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax) {
        // Anchors count upwards from the bottom left, while gl_->pixel() counts rows from the top.
        // Anchors from 0.5 to 1 in y thus cover rows 0 to 31 of the 64.
        auto& o = world_.createObject("Element", &parent);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        // A zero size leaves the rect at exactly the anchored span; probes close to an element's
        // edge depend on that.
        rt.size = {0.0f, 0.0f};
        return o;
    }

    // Each call renders a new frame, so changes made to the world since the last call are in the
    // pixel returned. To probe several points of one frame, call render() once and read
    // gl_->pixel() directly.
    Pixel draw(glm::ivec2 at = kSize / 2) {
        render();
        return gl_->pixel(at.x, at.y);
    }

    // The renderer is created at the first frame, when SetUp has made the context it needs, and is
    // then kept for the whole test. Later frames therefore also exercise whatever it caches
    // between them.
    void render() {
        if (!renderer_) {
            std::string error;
            renderer_ = engine::Renderer::create(world_, error);
            ASSERT_NE(renderer_, nullptr) << error;
        }
        renderer_->drawFrame(kSize);
    }

    // Members are destroyed in reverse order, so this order matters: the renderer goes first,
    // while the world it was created from and the GL context are both still there.
    std::unique_ptr<render_test::GlContext> gl_;
    engine::World world_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(GlRenderer, DrawsWhatIsInFrontOfTheCameraAndNothingBehindIt) {
    camera();
    auto& front = prop(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1});
    front.emissive = {1, 0, 0, 1};
    auto& behind = prop(MeshShape::Box, {0, 0, -5}, {0, 1, 0, 1});
    behind.emissive = {0, 1, 0, 1};
    // There is no light here, so the full red comes from the emissive colour. Green must stay 0
    // although the box behind the camera lies on the same line through the centre pixel.
    EXPECT_EQ(draw(), (Pixel{255, 0, 0, 255}));
    front.gameObject().setActive(false);
    EXPECT_EQ(draw(), (Pixel{0, 0, 0, 255}));
}

TEST_F(GlRenderer, EveryShapeShowsItsOutsideAndHidesItsInside) {
    struct Case {
        MeshShape shape;
    } cases[] = {{MeshShape::Box},     {MeshShape::Sphere}, {MeshShape::Cylinder},
                 {MeshShape::Capsule}, {MeshShape::Plane},  {MeshShape::Lathe}};
    auto& cam = camera();
    // One prop serves all the cases and just its shape changes, so the size, radius, height and
    // profile below are set together up front. With a black colour and a blue emissive, the blue
    // channel alone tells whether a face was drawn.
    auto& r = prop(MeshShape::Box, {0, 0, 0}, {0, 0, 0, 1});
    r.emissive = {0, 0, 1, 1};
    r.size = {2, 2, 2};
    r.radius = 1.0f;
    r.height = 2.0f;
    // Profile points are radius and height pairs. This one starts and ends at radius 0, which
    // closes the lathe at the bottom and the top, so the camera placed inside it later has a
    // surface all around.
    r.profile = {{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 0.5f}, {0.3f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        r.shape = c.shape;
        // From above and in front; a plane faces up.
        cam.transform().setPosition({0, 3, -3});
        cam.transform().lookAt({0, 0, 0});
        EXPECT_EQ(draw()[2], 255);
        // From the middle every face is a back face, which is culled.
        if (c.shape != MeshShape::Plane) {
            cam.transform().setPosition({0, 0, 0});
            cam.transform().lookAt({0, 0, 1});
            EXPECT_EQ(draw()[2], 0);
        }
    }
}

// The renderer keeps what it worked out from a still prop's pose: moving the prop, or only its
// parent, must show it where it now is.
TEST_F(GlRenderer, APropDrawsWhereItNowIsAfterItOrItsParentMoves) {
    camera();
    auto& holder = world_.createObject("Holder");
    auto& box = world_.createObject("Box", &holder).addComponent<MeshRenderer>();
    box.color = {0, 0, 0, 1};
    box.emissive = {1, 0, 0, 1};
    box.transform().setLocalPosition({0, 0, 5});
    // This probe is pixel (28, 32), which the box covers after a move of 1.5 to the left and
    // misses while it stands in the middle.
    const glm::ivec2 left = kSize / 2 - glm::ivec2{20, 0};
    EXPECT_EQ(draw()[0], 255);
    EXPECT_EQ(draw(left)[0], 0);
    // Only the parent moves; the box's local position is untouched. A pose cached on the box's own
    // values alone would leave it in the centre.
    holder.transform().setPosition({-1.5f, 0, 0});
    EXPECT_EQ(draw()[0], 0);
    EXPECT_EQ(draw(left)[0], 255);
    // The local x of 1.5 cancels the parent's -1.5, which puts the box back at world x 0. Both
    // probes have to swap again, so a stale pose shows up whichever of the two transforms was
    // missed.
    box.transform().setLocalPosition({1.5f, 0, 5});
    EXPECT_EQ(draw()[0], 255);
    EXPECT_EQ(draw(left)[0], 0);
}

TEST_F(GlRenderer, EqualShapesShareAMeshAndAnEditedShapeDrawsItsNewGeometry) {
    camera();
    auto& a = prop(MeshShape::Box, {0, 0, 5}, {0, 0, 0, 1});
    a.emissive = {1, 0, 0, 1};
    a.size = {0.2f, 0.2f, 0.2f};
    // This second box is black on black and is there for the mesh count: its proportions differ
    // from the first box's, yet both must come from one mesh.
    prop(MeshShape::Box, {-1, 0, 5}, {0, 0, 0, 1}).size = {0.2f, 0.3f, 0.4f};
    render();
    EXPECT_EQ(renderer_->meshCount(), 1u) << "boxes of any size stretch one box";
    // Only the box's edge is off centre: grow it and the centre's neighbour turns red.
    const glm::ivec2 beside = kSize / 2 + glm::ivec2{8, 0};
    // The probe is pixel (56, 32), eight to the right of the centre. The 0.2 wide box ends before
    // it and the 2 wide box covers it, so the colour there follows the size in use.
    EXPECT_EQ(draw(beside)[0], 0);
    a.size = {2, 2, 2};
    EXPECT_EQ(draw(beside)[0], 255);
    // A lathe does not stretch: a new profile is a new mesh.
    a.shape = MeshShape::Lathe;
    a.profile = {{0.0f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {0.0f, 0.1f}};
    EXPECT_EQ(draw(beside)[0], 0);
    a.profile = {{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    EXPECT_EQ(draw(beside)[0], 255);
    // The three meshes are the shared box and one for each lathe profile. The first profile's mesh
    // still counts here although no prop uses it any longer.
    EXPECT_EQ(renderer_->meshCount(), 3u);
}

TEST(GlRendererBatches, DrawsOneCallPerMeshAndPictureAndNoneForWhatIsOutOfView) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    struct Case {
        const char* what;
        int boxes, glasses;
        glm::vec3 offset;  // moves every prop
        std::uint64_t draws;
    };
    // Forty boxes of forty sizes still make one draw, since they share a mesh, and glass adds a
    // second draw of its own. Props outside the view must cost none, not a draw with nothing
    // visible in it.
    const Case cases[] = {
        {"nothing", 0, 0, {}, 0},
        {"forty boxes", 40, 0, {}, 1},
        {"forty boxes and ten glasses", 40, 10, {}, 2},
        {"all of them behind the camera", 40, 10, {0, 0, -20}, 0},
        {"all of them far off to the side", 40, 10, {200, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own context, world and renderer, so no mesh or batch carries over
        // from the case before. They are declared in this order so that the renderer is destroyed
        // first and the context last.
        render_test::GlContext gl(kSize.x, kSize.y);
        ASSERT_TRUE(gl.ok()) << gl.error();
        engine::World world;
        auto& cam = world.createObject("Camera").addComponent<engine::Camera>();
        cam.background = kBackground;
        for (int i = 0; i < c.boxes + c.glasses; ++i) {
            auto& r = world.createObject("Prop").addComponent<MeshRenderer>();
            r.size = glm::vec3(0.1f + 0.01f * static_cast<float>(i));
            // The first c.boxes props are opaque and the rest are glass. With 40 and 10, props 0
            // to 39 are boxes and 40 to 49 are glasses.
            r.transparent = i >= c.boxes;
            r.color = {1, 0, 0, r.transparent ? 0.5f : 1.0f};
            const int column = i % 8, row = i / 8;
            // Props fill a grid eight wide. Number 49 has column 1 and row 6, so it stands at (-3,
            // 3, 9) before the offset. Depths run from 8 to 10, so an offset of -20 in z puts the
            // whole grid behind the camera.
            r.transform().setPosition(c.offset + glm::vec3(static_cast<float>(column) - 4.0f,
                                                           static_cast<float>(row) - 3.0f,
                                                           8.0f + static_cast<float>(i % 3)));
        }
        std::string error;
        auto renderer = engine::Renderer::create(world, error);
        ASSERT_NE(renderer, nullptr) << error;
        // The counter is a running total, so a frame's cost is the difference across drawFrame().
        // Reading it after create() keeps any draws made during setup out of the result.
        const std::uint64_t before = engine::draw_counter::count();
        renderer->drawFrame(kSize);
        EXPECT_EQ(engine::draw_counter::count() - before, c.draws);
    }
}

// Round shapes far off are drawn with fewer segments (the far ones in draws of their own), and
// the picture hardly changes: a few pixels along outlines, by little.
TEST(GlRendererDetail, FarRoundShapesDrawCoarserAndLookTheSame) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    constexpr int kWidth = 320, kHeight = 240;
    struct Case {
        MeshShape shape;
        bool glass;
    };
    const Case cases[] = {{MeshShape::Sphere, false},
                          {MeshShape::Cylinder, false},
                          {MeshShape::Capsule, false},
                          {MeshShape::Lathe, true}};
    // The pixels are read straight after the frame, before another one replaces them. Rows arrive
    // bottom first, which does not matter because both frames are read the same way and compared
    // byte by byte.
    auto frame = [&](engine::Renderer& renderer, std::uint64_t& draws) {
        const std::uint64_t before = engine::draw_counter::count();
        renderer.drawFrame({kWidth, kHeight});
        draws = engine::draw_counter::count() - before;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        render_test::GlContext gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        engine::World world;
        auto& cam = world.createObject("Camera").addComponent<engine::Camera>();
        cam.background = kBackground;
        world.createObject("Sun").addComponent<engine::Light>().transform().setEulerAngles(
            {30, 20, 0});
        auto& lamp = world.createObject("Lamp").addComponent<engine::Light>();
        lamp.type = engine::LightType::Point;
        lamp.transform().setPosition({0, 2, 4});
        // One near, the others further and further off, across the view.
        for (int i = 0; i < 6; ++i) {
            auto& r = world.createObject("Prop").addComponent<MeshRenderer>();
            r.shape = c.shape;
            r.segments = 48;
            r.radius = 0.4f;
            r.height = 1.2f;
            r.profile = {{0, -0.5f}, {0.4f, -0.5f}, {0.4f, 0.2f}, {0.15f, 0.5f}, {0, 0.5f}};
            r.transparent = c.glass;
            r.color = {0.8f, 0.5f, 0.3f, c.glass ? 0.5f : 1.0f};
            // Depths run 3, 8, 13 and so on to 28. Scaling x by z keeps the props on three sight
            // lines at x/z of -0.3, 0 and 0.3, so even the furthest stays in view: at z 28 it
            // stands at x 8.4.
            const float z = 3.0f + 5.0f * static_cast<float>(i);
            r.transform().setPosition({0.3f * z * (static_cast<float>(i % 3) - 1.0f), 0, z});
        }
        std::string error;
        auto renderer = engine::Renderer::create(world, error);
        ASSERT_NE(renderer, nullptr) << error;
        std::uint64_t fullDraws = 0, coarseDraws = 0;
        // Both frames use the same world and renderer and differ in this switch alone, so any
        // difference in draws or pixels comes from the level of detail.
        renderer->setLevelOfDetail(false);
        const std::vector<std::uint8_t> full = frame(*renderer, fullDraws);
        renderer->setLevelOfDetail(true);
        const std::vector<std::uint8_t> coarse = frame(*renderer, coarseDraws);
        // At full detail the six equal shapes can share a mesh; coarser ones need other meshes and
        // so more draws. Without this check the picture comparison would pass even if nothing had
        // been made coarser.
        EXPECT_GT(coarseDraws, fullDraws) << "no shape was drawn coarser";
        // Shading that moves by a shade or two (of 255), and outline pixels that the shape
        // now covers or leaves.
        int drawn = 0, shaded = 0, flipped = 0;
        // For each pixel the largest change among red, green and blue decides. A change of 70
        // counts as both shaded and flipped, one of 20 as shaded only, and one of 5 as neither.
        // The bytes promote to int before the subtraction, so a negative difference is not
        // wrapped.
        for (std::size_t p = 0; p < full.size(); p += 4) {
            int most = 0;
            for (std::size_t k = 0; k < 3; ++k)
                most = std::max(most, std::abs(full[p + k] - coarse[p + k]));
            drawn += full[p] > 0 || full[p + 1] > 0 || full[p + 2] > 0;
            shaded += most > 8;
            flipped += most > 64;
        }
        // The limits below are shares of the lit pixels, so an almost empty frame would make them
        // meaningless. At 2000 lit pixels they would allow 40 shaded and 6 flipped ones.
        ASSERT_GT(drawn, 2000);
        EXPECT_LE(shaded, drawn / 50);
        EXPECT_LE(flipped, drawn / 300);
    }
}

TEST_F(GlRenderer, LightsBrightenWhatTheyReach) {
    struct Case {
        const char* what;
        engine::LightType type;
        glm::vec3 position, euler;
        float range;
        int minRed, maxRed;
    };
    // The 50 to 80 bands surround the ambient level of about 64, meaning the light added nothing.
    // The last light is on the camera's side of the box but 25 units from its centre with a range
    // of 5, so range alone keeps it dark.
    const Case cases[] = {
        {"shining onto the face", engine::LightType::Directional, {}, {0, 0, 0}, 10, 250, 255},
        {"shining from behind the box",
         engine::LightType::Directional,
         {},
         {0, 180, 0},
         10,
         50,
         80},
        {"point light in range", engine::LightType::Point, {0, 0, 3}, {}, 10, 120, 255},
        {"point light out of range", engine::LightType::Point, {0, 0, -20}, {}, 5, 50, 80},
    };
    camera();
    prop(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1});
    EXPECT_NEAR(draw()[0], 64, 6) << "ambient only";
    auto& light = world_.createObject("Light").addComponent<engine::Light>();
    // One light is reused, so each case sets its type, range, position and angles again; a field
    // left out here would keep the value of the case before.
    for (const Case& c : cases) {
        light.type = c.type;
        light.range = c.range;
        light.transform().setPosition(c.position);
        light.transform().setEulerAngles(c.euler);
        const Pixel p = draw();
        EXPECT_GE(p[0], c.minRed) << c.what;
        EXPECT_LE(p[0], c.maxRed) << c.what;
        EXPECT_EQ(p[1], 0) << c.what;
    }
}

// Each count of lights has its own program: every light up to the most the renderer takes adds
// its share, and lights beyond that add nothing (nor break the frame).
TEST_F(GlRenderer, EveryLightUpToTheMostTakenAddsItsShare) {
    struct Step {
        const char* what;
        engine::LightType type;
        bool adds;
    };
    // The two kinds have separate limits, two directional and four point lights. That is why point
    // lights still add their share after the third directional one has been turned away.
    const Step steps[] = {
        {"first directional", engine::LightType::Directional, true},
        {"first point", engine::LightType::Point, true},
        {"second directional", engine::LightType::Directional, true},
        {"second point", engine::LightType::Point, true},
        {"third directional, one too many", engine::LightType::Directional, false},
        {"third point", engine::LightType::Point, true},
        {"fourth point", engine::LightType::Point, true},
        {"fifth point, one too many", engine::LightType::Point, false},
    };
    camera();
    prop(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1});
    // Lights stay in the world from step to step, so each reading is compared with the one before
    // it, starting from the ambient level.
    int red = draw()[0];
    for (const Step& s : steps) {
        // Dim, so that all of them together stay short of white.
        auto& light = world_.createObject(s.what).addComponent<engine::Light>();
        light.type = s.type;
        light.intensity = 0.08f;
        light.transform().setPosition({0, 0, 3});
        const int now = draw()[0];
        if (s.adds) {
            EXPECT_GE(now, red + 10) << s.what;
        } else {
            EXPECT_EQ(now, red) << s.what;
        }
        red = now;
    }
    // At 255 a further light could not raise the reading, and a light that wrongly added its share
    // would look the same as one that was ignored.
    EXPECT_LT(red, 250) << "the steps above must not saturate";
}

TEST_F(GlRenderer, GlassBlendsOverWhatIsBehindItWhicheverWasCreatedFirst) {
    camera();
    frontLight();
    auto& glass = prop(MeshShape::Box, {0, 0, 3}, {0, 0, 1, 0.5f});
    glass.transparent = true;
    prop(MeshShape::Box, {0, 0, 6}, {1, 0, 0, 1});
    // The glass comes first in creation order, so the renderer has to draw the opaque box before
    // it regardless. At alpha 0.5 both colours then reach the pixel; a single strong channel would
    // mean one of the two was lost.
    const Pixel p = draw();
    EXPECT_GT(p[0], 60);
    EXPECT_GT(p[2], 60);
}

TEST_F(GlRenderer, WeaponCameraDrawsItsLayerOverTheSceneInDepthOrder) {
    // Created first, so only its depth puts it last.
    auto& weapon = camera("Weapon");
    weapon.depth = 1.0f;
    // The scene's colours are kept while its depth is cleared. Without the clear, the wall at 5
    // would hide the gun at 8.
    weapon.clearDepthOnly = true;
    // A mask holds one bit per layer: 1 << 1 selects layer 1, where the gun is put, and the main
    // camera's 1 << 0 selects layer 0 with the wall.
    weapon.cullingMask = 1 << 1;
    weapon.fieldOfView = 40.0f;
    auto& scene = camera("Main");
    scene.cullingMask = 1 << 0;
    prop(MeshShape::Box, {0, 0, 5}, {0, 0, 0, 1}).emissive = {1, 0, 0, 1};
    // Further away than the wall, yet on top of it.
    auto& gun = prop(MeshShape::Box, {0, 0, 8}, {0, 0, 0, 1});
    gun.emissive = {0, 1, 0, 1};
    gun.layer = 1;
    EXPECT_EQ(draw(), (Pixel{0, 255, 0, 255}));
    weapon.setEnabled(false);
    EXPECT_EQ(draw(), (Pixel{255, 0, 0, 255}));
}

TEST_F(GlRenderer, DrawsImagesOverTheSceneFilledAndInSortOrder) {
    camera();
    prop(MeshShape::Box, {0, 0, 5}, {0, 0, 0, 1}).emissive = {1, 0, 0, 1};
    // The names do not follow the drawing order: low has sort order 1 and is drawn last, on top of
    // high with order 0, although it was created first.
    auto& low = canvas(1);
    auto& high = canvas(0);
    // The left half, filled to half its width.
    auto& fill = element(low, {0, 0}, {0.5f, 1}).addComponent<engine::Image>();
    fill.color = {0, 1, 0, 1};
    // The element spans columns 0 to 47, so half filled it should be green in columns 0 to 23. The
    // probes at 5 and 40 lie on either side of that edge.
    fill.fillAmount = 0.5f;
    // Drawn first despite coming later in the tree: the top right quarter.
    element(high, {0.5f, 0.5f}, {1, 1}).addComponent<engine::Image>().color = {0, 0, 1, 1};
    element(low, {0.75f, 0.5f}, {1, 1}).addComponent<engine::Image>().color = {1, 1, 1, 0.5f};
    render();
    EXPECT_EQ(gl_->pixel(5, 32), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(gl_->pixel(40, 32)[1], 0) << "past the fill";
    EXPECT_EQ(gl_->pixel(48, 32), (Pixel{255, 0, 0, 255})) << "the scene under no image";
    EXPECT_EQ(gl_->pixel(60, 10), (Pixel{0, 0, 255, 255}));
    // White at alpha 0.5 over opaque blue gives about 128 in red and leaves blue at 255. In the
    // opposite order the blue image would cover the white one and red would be 0.
    const Pixel blended = gl_->pixel(90, 10);
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 255, 2);
}

TEST_F(GlRenderer, DrawsTextInsideItsRectAtItsAlignment) {
    camera();
    auto& c = canvas();
    auto& label = element(c, {0, 0}, {1, 1}).addComponent<engine::Text>();
    label.text = "Hi";
    label.fontSize = 240;  // 20 pixels on this small screen
    label.color = {1, 1, 0, 1};
    // Returns the corners of the box around the lit pixels. The text is yellow on black, so red
    // above 128 marks it and faint edge pixels are left out. If nothing is lit, hi stays at -1,
    // which the checks for drawn and invisible text use.
    auto litBounds = [&] {
        render();
        glm::ivec2 lo{kSize}, hi{-1};
        for (int y = 0; y < kSize.y; ++y) {
            for (int x = 0; x < kSize.x; ++x) {
                if (gl_->pixel(x, y)[0] > 128) {
                    lo = glm::min(lo, glm::ivec2{x, y});
                    hi = glm::max(hi, glm::ivec2{x, y});
                }
            }
        }
        return std::pair{lo, hi};
    };
    label.alignment = engine::TextAnchor::UpperLeft;
    auto [lo, hi] = litBounds();
    ASSERT_GE(hi.x, 0) << "nothing drawn";
    EXPECT_LT(hi.x, kSize.x / 2);
    EXPECT_LT(hi.y, kSize.y / 2);
    label.alignment = engine::TextAnchor::LowerRight;
    std::tie(lo, hi) = litBounds();
    EXPECT_GT(lo.x, kSize.x / 2);
    EXPECT_GT(lo.y, kSize.y / 2);
    label.color.a = 0.0f;
    std::tie(lo, hi) = litBounds();
    EXPECT_LT(hi.x, 0) << "invisible text drew";
}

TEST_F(GlRenderer, ALineTooLongForItsLabelStaysInsideItsBox) {
    camera();
    auto& c = canvas();
    // The left half of the screen, with a line far too long for it.
    auto& label = element(c, {0, 0}, {0.5f, 1}).addComponent<engine::Text>();
    label.text = "Downloaded ten million times and more by players everywhere";
    label.fontSize = 150;  // about 9 pixels high on this small screen
    label.color = {1, 1, 0, 1};
    render();
    // The value -1 means that no lit pixel was found, so the lower check keeps an empty label from
    // passing as one that fits. The box ends at column 47.
    int right = -1;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x)
            if (gl_->pixel(x, y)[0] > 128) right = std::max(right, x);
    EXPECT_GE(right, 0) << "nothing drawn";
    EXPECT_LT(right, kSize.x / 2);
}

// This is a plain TEST without the fixture, so no context exists when create() is called. It has
// to return null and fill in the error rather than crash on the first GL call.
TEST(Renderer, RefusesToStartWithoutAContext) {
    engine::World world;
    std::string error;
    EXPECT_EQ(engine::Renderer::create(world, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
