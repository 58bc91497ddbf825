/*
 * Drives an Animator through a real World, frame by frame, and checks which clip its states choose
 * and what pose results. The fixture gives one object an Animation holding four clips and an
 * Animator whose states name them. A test sets parameters, steps the world and then reads the clip
 * names and the object's x. Parameters take effect on the next step, so each change is followed by
 * at least one frame before anything is checked.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::WrapMode;

constexpr float kFrame = 1.0f / 60.0f;

// x runs from 0 to 10 over a second, looping.
std::shared_ptr<AnimationClip> slide(std::string name) {
    // Every clip gets the same motion, so x tells how long the current clip has run (10 units a
    // second, 1/6 a frame) while the clip's name tells which one it is. The tests stay under a
    // second per clip, so x never wraps back to 0.
    auto clip = std::make_shared<AnimationClip>(std::move(name), WrapMode::Loop);
    clip->track().positionKey(0.0f, {0, 0, 0}).positionKey(1.0f, {10, 0, 0});
    return clip;
}

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        // Leaves the Animator as the only one to start a clip; the cases that expect no clip at
        // all depend on it.
        anim.playAutomatically = false;
        for (const char* name : {"jump", "run", "walk", "idle"})
            anim.addClip(slide(name));
        animator.boolParameters = {"grounded", "jump"};
        animator.floatParameters = {"speed"};
        // The clip's name stands before the colon, and the conditions after it must all hold.
        // Order matters: grounded at speed 6 satisfies both run and walk, and run wins because it
        // is listed first.
        animator.states = {"jump: jump", "run: grounded, speed >= 6", "walk: grounded, speed > 0.1",
                           "idle: !grounded"};
    }
    float x() const { return object.transform().localPosition().x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }

    // Members are initialised in this order: the world must exist before the object made in it,
    // and the object before its components.
    engine::World world;
    engine::GameObject& object = world.createObject("Head");
    Animation& anim = object.addComponent<Animation>();
    Animator& animator = object.addComponent<Animator>();
};

TEST_F(AnimatorTest, TheFirstStateWhoseConditionsHoldPlays) {
    struct Case {
        bool grounded, jump;
        float speed;
        const char* clip;  // "" for none
    };
    // The rows share one animator and run in sequence, so each sets all three parameters and
    // leaves none over from the row before.
    const Case cases[] = {
        {true, false, 0.0f, ""},       // no state holds: nothing plays
        {true, false, 0.1f, ""},       // the bound of ">" is outside
        {true, false, 0.11f, "walk"},  // just past it
        {true, false, 6.0f, "run"},    // the bound of ">=" is inside
        {false, false, 4.0f, "idle"},  // in the air
        {true, true, 4.0f, "jump"},    // earlier states win
        {false, true, 0.0f, "jump"},   // whatever the rest
    };
    for (const Case& c : cases) {
        animator.setBool("grounded", c.grounded);
        animator.setBool("jump", c.jump);
        animator.setFloat("speed", c.speed);
        frames(1);
        SCOPED_TRACE(testing::Message()
                     << "grounded " << c.grounded << " jump " << c.jump << " speed " << c.speed);
        EXPECT_EQ(animator.currentClip(), c.clip);
        EXPECT_EQ(anim.playingClip(), c.clip);
    }
}

TEST_F(AnimatorTest, AStateRestartsItsClipOnlyWhenItIsEntered) {
    animator.setBool("grounded", true);
    animator.setFloat("speed", 4.0f);
    // The first frame only enters the state and shows x = 0; the other 30 advance it by 0.5 s,
    // giving 5.
    frames(31);  // half a second into the walk, after the frame that chose it
    EXPECT_NEAR(x(), 5.0f, 1e-3f);

    animator.setFloat("speed", 5.0f);  // still walking: the clip runs on
    frames(15);
    EXPECT_NEAR(x(), 7.5f, 1e-3f);

    animator.setFloat("speed", 7.0f);
    frames(1);
    EXPECT_EQ(anim.playingClip(), "run");
    EXPECT_FLOAT_EQ(x(), 0.0f) << "the new state's clip starts from its first key";

    // Still grounded, so idle fails as well as jump, run and walk.
    animator.setFloat("speed", 0.0f);
    frames(1);
    EXPECT_FALSE(anim.isPlaying()) << "no state holds";
    const float held = x();
    frames(10);
    EXPECT_FLOAT_EQ(x(), held) << "the pose stays where the last clip left it";
}

TEST_F(AnimatorTest, ACrossFadeEasesFromThePoseShownIntoTheNewClip) {
    animator.crossFade = 0.25f;
    animator.setBool("grounded", true);
    animator.setFloat("speed", 4.0f);
    frames(31);
    const float walked = x();
    EXPECT_NEAR(walked, 5.0f, 1e-3f) << "the fade into the first state is long over";

    animator.setBool("grounded", false);
    // On the entry frame the blend is still wholly the old pose, one walking frame further on: 5 +
    // 1/6.
    frames(1);
    EXPECT_EQ(anim.playingClip(), "idle");
    const float shown = x();
    EXPECT_NEAR(shown, walked + 10.0f / 60.0f, 1e-3f) << "no jump to the idle clip's start";
    // The old pose stays fixed while the new clip runs: 5.167 * 0.6 + 1 * 0.4 = 3.5.
    frames(6);  // 0.1 s of 0.25: 40% of the idle clip, then 1 on its own x axis
    EXPECT_NEAR(x(), shown * 0.6f + 1.0f * 0.4f, 1e-3f);
    // 16 frames since the entry make 0.267 s, just past the 0.25 s fade, so nothing of the old
    // pose remains.
    frames(10);
    EXPECT_FLOAT_EQ(x(), 16.0f * 10.0f / 60.0f) << "once faded, exactly the clip's pose";
}

TEST_F(AnimatorTest, DampedFloatEasesTowardsItsTarget) {
    // After one time constant 63% of the way; never past the target; none at dampTime 0.
    struct Case {
        float dampTime, deltaTime;
        int steps;
        float expected;
    };
    // The easing must be exactly exponential: 20 steps of 0.1 s at dampTime 2 give 6.321, whereas
    // moving a plain 0.1 / 2 of the remaining gap each step would give 6.415 and fail. With
    // deltaTime 0 the value does not move.
    const Case cases[] = {
        {2.0f, 0.1f, 20, 10.0f * (1.0f - std::exp(-1.0f))},
        {2.0f, 0.1f, 60, 10.0f * (1.0f - std::exp(-3.0f))},
        {0.5f, 1.0f, 40, 10.0f},
        {0.0f, 0.1f, 1, 10.0f},
        {2.0f, 0.0f, 5, 0.0f},
    };
    for (const Case& c : cases) {
        animator.setFloat("speed", 0.0f);
        for (int i = 0; i < c.steps; ++i) {
            animator.setFloat("speed", 10.0f, c.dampTime, c.deltaTime);
            // Checked at every step, since an overshoot that later settled would not show in the
            // final value.
            ASSERT_LE(animator.getFloat("speed"), 10.0f);
        }
        EXPECT_NEAR(animator.getFloat("speed"), c.expected, 1e-3f)
            << "dampTime " << c.dampTime << " step " << c.deltaTime << " x" << c.steps;
    }
}

TEST_F(AnimatorTest, BadStatesAndUnknownNamesAreLoggedAndLeftOut) {
    engine::log::Capture log;
    // Only the first and last entries are sound. The last has no conditions, so it holds whenever
    // walk does not.
    animator.states = {"walk: speed > 0.1",  "run: sped > 6", "jump: speed",
                       "idle: grounded > 1", ": grounded",    "walk: speed > fast",
                       "walk: grounded,",    "idle"};
    animator.rebuild();
    for (const char* bad :
         {"states[1]", "'sped' is not a float parameter", "states[2]",
          "'speed' is not a bool parameter", "states[3]", "states[4]", "no clip name", "states[5]",
          "'fast' is not a number", "states[6]", "an empty condition"}) {
        EXPECT_TRUE(log.contains(bad, engine::log::Level::Warning)) << bad;
    }
    EXPECT_FALSE(log.contains("states[0]"));
    EXPECT_FALSE(log.contains("states[7]"));

    // The sound states still work around the ones left out.
    animator.setFloat("speed", 1.0f);
    frames(1);
    EXPECT_EQ(animator.currentClip(), "walk");
    animator.setFloat("speed", 0.0f);
    frames(1);
    EXPECT_EQ(animator.currentClip(), "idle");

    // A name set from code that is no parameter is reported once and changes nothing.
    for (int i = 0; i < 3; ++i) {
        animator.setBool("crouch", true);
        // This name is declared, but as a bool, so setting it as a float is refused just like an
        // unknown name.
        animator.setFloat("grounded", 1.0f);
    }
    const std::string& text = log.text();
    const auto count = [&text](const std::string& needle) {
        int n = 0;
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("no bool parameter 'crouch'"), 1);
    EXPECT_EQ(count("no float parameter 'grounded'"), 1);
    EXPECT_FALSE(animator.getBool("grounded"));
}

TEST(Animator, WithoutAnAnimationItSaysSoOnce) {
    engine::log::Capture log;
    engine::World world;
    auto& animator = world.createObject("Bare").addComponent<Animator>();
    animator.floatParameters = {"speed"};
    animator.states = {"walk: speed > 0.1", "idle"};
    for (int i = 0; i < 4; ++i) {
        // The speed alternates so that a different state is chosen each frame, giving the warning
        // four chances to repeat.
        animator.setFloat("speed", i % 2 == 0 ? 1.0f : 0.0f);
        world.step(kFrame);
    }
    // First and last match coincide when the text occurs once, but also when it is absent, which
    // the next check rules out.
    EXPECT_EQ(log.text().find("has no Animation"), log.text().rfind("has no Animation"));
    EXPECT_TRUE(log.contains("has no Animation", engine::log::Level::Warning));
}

}  // namespace
