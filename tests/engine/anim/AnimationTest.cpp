/*
 * Plays named clips through the Animation component and watches the object's x position as the
 * world steps in frames of 1/60 s. Starting a clip applies its first key at once, and later steps
 * advance it by scaled time and the speed given to play. The fixture shares one object with a
 * half-second Once clip and a one-second Loop clip; the last test instead loads an authored clip
 * from a scene file.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::WrapMode;

constexpr float kFrame = 1.0f / 60.0f;

// x runs from 0 to 10 over `length` seconds.
std::shared_ptr<AnimationClip> slide(std::string name, float length, WrapMode wrap) {
    // x therefore tells the clip's time directly: x = 10 * time / length.
    auto clip = std::make_shared<AnimationClip>(std::move(name), wrap);
    clip->track().positionKey(0.0f, {0, 0, 0}).positionKey(length, {10, 0, 0});
    return clip;
}

class AnimationTest : public testing::Test {
protected:
    // Automatic play is off, so nothing moves until a test calls play.
    AnimationTest() {
        anim.playAutomatically = false;
        anim.addClip(slide("fire", 0.5f, WrapMode::Once));
        anim.addClip(slide("idle", 1.0f, WrapMode::Loop));
    }
    float x() const { return object.transform().localPosition().x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }

    // The order of these members matters: the object is created in the world, and the component on
    // the object, while the fixture is being constructed.
    engine::World world;
    engine::GameObject& object = world.createObject("Gun");
    Animation& anim = object.addComponent<Animation>();
};

TEST_F(AnimationTest, OnceClipRunsItsLengthAndStaysOnItsLastKey) {
    ASSERT_TRUE(anim.play("fire"));
    EXPECT_FLOAT_EQ(x(), 0.0f) << "the first key shows at once";
    EXPECT_FLOAT_EQ(anim.clipLength("fire"), 0.5f);
    // 15 frames are 0.25 s, half the clip, so x is 5. The clip still plays after frame 29 and ends
    // on frame 30.
    frames(15);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    EXPECT_TRUE(anim.isPlaying("fire"));
    EXPECT_FALSE(anim.isPlaying("idle"));
    frames(14);
    EXPECT_TRUE(anim.isPlaying());
    frames(1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(x(), 10.0f);
    frames(10);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(AnimationTest, SpeedAndTimeScaleSetThePace) {
    // At double speed the half-second clip is over in 0.25 s, which is 15 frames.
    anim.play("fire", 2.0f);
    frames(14);
    EXPECT_TRUE(anim.isPlaying());
    frames(1);
    EXPECT_FALSE(anim.isPlaying());

    // A finished clip can be played again. With a time scale of 0 it counts as playing but stays
    // on its first key, however many frames pass.
    anim.play("fire");
    world.time().timeScale = 0.0f;
    frames(100);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(AnimationTest, LoopClipWrapsUntilStopped) {
    anim.play("idle");
    frames(75);  // 1.25 s
    EXPECT_TRUE(anim.isPlaying("idle"));
    // 1.25 s into a one-second loop is 0.25 s into the second round, so x is 2.5.
    EXPECT_NEAR(x(), 2.5f, 1e-2f);
    anim.stop();
    frames(5);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(x(), 2.5f, 1e-2f) << "stopping holds the pose";
}

TEST_F(AnimationTest, PlayingAnotherClipReplacesTheFirst) {
    anim.play("idle");
    frames(30);
    anim.play("fire");
    EXPECT_TRUE(anim.isPlaying("fire"));
    EXPECT_FALSE(anim.isPlaying("idle"));
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(AnimationTest, UnknownNamesAreLoggedAndIgnored) {
    anim.play("idle");
    frames(3);
    engine::log::Capture capture;
    // A failed play must leave the running clip alone, so the name has to be checked before the
    // current clip is stopped.
    EXPECT_FALSE(anim.play("reload"));
    EXPECT_TRUE(capture.contains("reload", engine::log::Level::Warning));
    EXPECT_TRUE(anim.isPlaying("idle"));
    EXPECT_EQ(anim.clipLength("reload"), 0.0f);
}

TEST_F(AnimationTest, ClipPlayedDuringAFrameShowsItsFirstKeyThatFrame) {
    // Code moving the same transform in onUpdate is overridden by the clip.
    struct Mover : engine::Component {
        Animation* anim = nullptr;
        bool fire = false;
        // The move to x = -1 comes before play, and the clip must still win in that same frame.
        // The flag is cleared so that the clip isn't restarted on the next update.
        void onUpdate() override {
            transform().setLocalPosition({-1, 0, 0});
            if (fire) anim->play("fire");
            fire = false;
        }
    };
    auto& mover = object.addComponent<Mover>();
    mover.anim = &anim;
    frames(1);
    mover.fire = true;
    frames(1);
    // The clip's time doesn't advance in the frame that started it; otherwise x would already be
    // 0.33. The next frame adds 1/60 s of a 0.5 s clip, which is 10/30.
    EXPECT_FLOAT_EQ(x(), 0.0f);
    frames(1);
    EXPECT_NEAR(x(), 10.0f / 30.0f, 1e-3f);
}

TEST_F(AnimationTest, DeactivationStopsTheClip) {
    anim.play("idle");
    frames(2);
    object.setActive(false);
    EXPECT_FALSE(anim.isPlaying());
    engine::log::Capture capture;
    // An inactive object refuses to play. Reactivating it doesn't resume the earlier clip, since
    // automatic play is off here.
    EXPECT_FALSE(anim.play("idle"));
    object.setActive(true);
    frames(2);
    EXPECT_FALSE(anim.isPlaying());
}

TEST(AnimationSceneTest, AuthoredClipsLoadAndTheDefaultPlays) {
    const test_support::TempDir root;
    root.write("anims/reload.json",
               R"({"tracks": [{"path": "Mag", "position": [{"time": 0, "value": [0, 0, 0]},
                                                        {"time": 0.8, "value": [0, -1, 0]}]}]})");
    root.write("scenes/Range.json", R"({"objects": [{"name": "Gun",
        "components": [{"type": "Animation", "fields": {"clips": ["anims/reload.json"],
                                                         "defaultClip": "reload"}}],
        "children": [{"name": "Mag"}]}]})");
    {
        // The component type has to be registered before the scene is loaded, because the scene
        // file names it as a string.
        engine::registerAnimationComponents();
        engine::World world;
        auto& scenes = engine::SceneManager::install(world, root.path());
        scenes.setBuildList({"Range"});
        ASSERT_TRUE(scenes.loadNow("Range"));
        auto* anim = world.find("Gun")->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        // The default clip is already playing when loadNow returns, before any step. Its name is
        // the file name without folder or extension.
        EXPECT_TRUE(anim->isPlaying("reload"));
        EXPECT_FLOAT_EQ(anim->clipLength("reload"), 0.8f);
        for (int i = 0; i < 24; ++i)
            world.step(kFrame);
        // 24 frames are 0.4 s, half of the 0.8 s clip, so the child Mag is halfway down to -1.
        EXPECT_NEAR(world.find("Gun/Mag")->transform().localPosition().y, -0.5f, 1e-3f);
    }
}

}  // namespace
