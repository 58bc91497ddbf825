// The small effects a screen puts on single elements: a typed-out label, a pulse, a press.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/tween/Tweens.h"
#include "game/state/MotionChoice.h"
#include "game/state/SoundManager.h"
#include "game/ui/ButtonClickEffect.h"
#include "game/ui/PingPongAnim.h"
#include "game/ui/TypeWriter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/Assets.h"

namespace {

constexpr float kStep = 1.0f / 200.0f;  // fine frames, so times read to 5 ms

// The world must stay the first member: the tween system and the canvas are built from it, in
// declaration order.
struct EffectWorld {
    ui_test::UiWorld w;
    engine::Tweens& tweens = engine::Tweens::install(w.world);
    engine::GameObject& canvas = w.canvas("Canvas");

    void advance(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: 0.01 s gives two
        // frames of 0.005 s, not three.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep)
            w.world.step(kStep);
    }
};

// With the shipped sound player, so the typing sound is the game's own.
struct TypingWorld : EffectWorld {
    engine::Audio& audio = engine::Audio::install(w.world, engine::AudioBackend::Silent);
    engine::AssetLibrary assets{w.world, test_support::gameAssets()};
    engine::AudioSource* typing = nullptr;

    // The order matters: component types are registered before the prefab that uses them is
    // loaded, and the sound player is instantiated and stepped once before its instance is read.
    TypingWorld() {
        app::registerAllComponents();
        std::string error;
        engine::GameObject* prefab = assets.prefab("SoundManager", error);
        EXPECT_NE(prefab, nullptr) << error;
        w.world.instantiate(*prefab);
        w.step();
        typing = game::SoundManager::instance->Sound_TypeWriter.get();
    }
    // A label typing `story` with a button shown after `buttonAfter` seconds.
    game::TypeWriter& typewriter(const std::string& story, float buttonAfter,
                                 engine::GameObject& button) {
        engine::GameObject& o = w.element(canvas, "Story", {800, 100});
        // The story is in the label before the typewriter is added. The button and its delay are
        // set afterwards, so they must be in place before the caller runs the first frame.
        o.addComponent<engine::Text>().text = story;
        auto& t = o.addComponent<game::TypeWriter>();
        t.btn = engine::Handle<engine::GameObject>(&button);
        t.btnActiveDelay = buttonAfter;
        return t;
    }
};

TEST(TypeWriter, TypesOneCharacterPerStepAndShowsTheButtonOnTime) {
    TypingWorld s;
    engine::GameObject& button = s.w.element(s.canvas, "NextBtn", {100, 100});
    button.setActive(false);
    game::TypeWriter& t = s.typewriter("Hé!", 0.4f, button);
    engine::Text& label = *t.gameObject().getComponent<engine::Text>();
    s.w.world.step(kStep);  // it starts: the first character at once
    EXPECT_EQ(label.text, "H");
    EXPECT_TRUE(s.typing->isPlaying());
    // Read halfway between the characters' times (0, 0.125 and 0.25 s).
    s.advance(0.0625f);
    // Frames are whole, so 0.0625 s plays as 13 of them. With the starting frame the clock stands
    // at 0.07 s here, then at 0.195 and 0.32 s, each well between two characters.
    EXPECT_EQ(label.text, "H");
    s.advance(0.125f);
    EXPECT_EQ(label.text, "Hé") << "a character of two bytes arrives whole";
    s.advance(0.125f);
    EXPECT_EQ(label.text, "Hé!");
    EXPECT_FALSE(button.activeSelf());
    EXPECT_TRUE(s.typing->isPlaying());
    // Brings the clock to 0.42 s, just past the button's 0.4 s.
    s.advance(0.1f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(s.typing->isPlaying()) << "the sound stops with the button";
}

TEST(TypeWriter, AButtonDueBeforeTheEndStopsTheSoundButNotTheTyping) {
    TypingWorld s;
    engine::GameObject& button = s.w.element(s.canvas, "NextBtn", {100, 100});
    button.setActive(false);
    game::TypeWriter& t = s.typewriter("abcdef", 0.2f, button);
    // 0.21 s lies past the button at 0.2 s and the second character at 0.125 s, but before the
    // third at 0.25 s, hence "ab" below.
    s.advance(0.21f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(s.typing->isPlaying());
    EXPECT_EQ(t.txt->text, "ab");
    // The sixth character is due at 0.625 s, so one more second covers the rest of the story.
    s.advance(1.0f);
    EXPECT_EQ(t.txt->text, "abcdef");
}

TEST(TypeWriter, AnEmptyStoryShowsNothingAndTheSoundPlaysUntilTheButton) {
    TypingWorld s;
    engine::GameObject& button = s.w.element(s.canvas, "NextBtn", {100, 100});
    button.setActive(false);
    game::TypeWriter& t = s.typewriter("", 0.5f, button);
    // The two waits add up to 0.55 s, one on each side of the button's 0.5 s. The button alone
    // ends the sound, as there is no last character to do it.
    s.advance(0.3f);
    EXPECT_EQ(t.txt->text, "");
    EXPECT_TRUE(s.typing->isPlaying());
    s.advance(0.25f);
    EXPECT_FALSE(s.typing->isPlaying());
    EXPECT_TRUE(button.activeSelf());
}

TEST(PingPongAnim, PulsesUpAndBackAfterItsDelayAndNotUnderAnInactiveParentOrReducedMotion) {
    const struct {
        const char* what;
        bool parentActive;
        bool reduced;
        bool pulses;
    } cases[] = {
        {"plain", true, false, true},
        {"under an inactive parent", false, false, false},
        {"reduced motion", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectWorld s;
        // The choice is stored before the pulse is activated, so it is already there whenever the
        // effect looks it up.
        s.w.world.services()
            .provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>())
            .setInt(game::MotionChoice::kPrefKey, c.reduced ? 1 : 0);
        engine::GameObject& parent = s.w.element(s.canvas, "Panel", {400, 400});
        parent.setActive(c.parentActive);
        engine::GameObject& play = s.w.element(parent, "PlayBtn", {200, 100});
        // Kept inactive while the speed and delay are set, so activation finds the test's values
        // rather than the defaults.
        play.setActive(false);
        auto& pulse = play.addComponent<game::PingPongAnim>();
        pulse.AnimSpeed = 1.0f;  // 0.1 of scale in 0.1 s
        pulse.delay = 0.2f;
        play.setActive(true);
        s.advance(0.19f);
        EXPECT_EQ(play.transform().localScale(), glm::vec3(1.0f)) << "still during its delay";
        float highest = 1.0f;
        // Starts above any scale the pulse reaches. If the top is never seen it stays at 2 and the
        // check for coming back down fails, instead of passing on the scale of 1 held during the
        // delay.
        float lowestAfterTop = 2.0f;
        // One second of samples, 0.01 s apart, leaves ample room for a rise and fall of about 0.1
        // s each.
        for (int i = 0; i < 100; ++i) {
            s.advance(0.01f);
            const float x = play.transform().localScale().x;
            highest = std::max(highest, x);
            if (highest > 1.099f) lowestAfterTop = std::min(lowestAfterTop, x);
        }
        if (c.pulses) {
            EXPECT_NEAR(highest, pulse.ScaleVal, 1e-3f);
            EXPECT_LT(lowestAfterTop, 1.01f) << "and back down";
            // The pulse must leave depth alone; only the flat size of the element changes.
            EXPECT_EQ(play.transform().localScale().z, 1.0f);
        } else {
            // The maximum began at 1, so exact equality means no sample ever rose above the
            // resting scale.
            EXPECT_EQ(highest, 1.0f);
        }
    }
}

TEST(ButtonClickEffect, APressShrinksAndBouncesBackAndTwoQuickPressesEndAtFullSize) {
    EffectWorld s;
    engine::GameObject& button = s.w.image(s.canvas, "PlayBtn", {200, 100}).gameObject();
    button.addComponent<game::ButtonClickEffect>();
    s.w.step();
    // The button was placed without an offset, so it sits in the middle of the canvas and a touch
    // at the screen's centre lands on it.
    const glm::vec2 centre{s.w.input.screenSize() * 0.5f};
    s.w.input.feedTouch(0, engine::TouchPhase::Began, centre);
    s.w.world.step(kStep);
    // The frame that delivered the touch counts towards the 0.1 s, so it is taken off here.
    s.advance(0.1f - kStep);
    EXPECT_NEAR(button.transform().localScale().x, 0.9f, 0.01f) << "shrunk after 0.1 s";
    s.w.input.feedTouch(0, engine::TouchPhase::Ended, centre);
    s.advance(0.05f);
    s.w.input.feedTouch(0, engine::TouchPhase::Began, centre);  // again, mid-bounce
    s.advance(0.05f);
    s.w.input.feedTouch(0, engine::TouchPhase::Ended, centre);
    s.advance(0.5f);
    // Compared exactly: a second press that took the half-recovered scale as its full size would
    // leave the button slightly small, and a little smaller with each quick press.
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));

    // The pause page's buttons answer while the game stands still.
    s.w.world.time().timeScale = 0.0f;
    s.w.input.feedTouch(0, engine::TouchPhase::Began, centre);
    s.w.world.step(kStep);
    // The frames still last 0.005 s of real time, but scaled time stands still, so the effect has
    // to run on unscaled time to shrink at all.
    s.advance(0.1f - kStep);
    EXPECT_NEAR(button.transform().localScale().x, 0.9f, 0.01f) << "shrunk while paused";
    s.w.input.feedTouch(0, engine::TouchPhase::Ended, centre);
    s.advance(0.5f);
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
