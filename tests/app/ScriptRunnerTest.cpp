/*
 * Runs short scripts against a real engine world with the shipped test scene loaded, and checks
 * the exit status, the failure report, the stored preferences, the frames used and the input the
 * game sees. The fixture builds the world and its services once per test, and its run helper takes
 * a text through parsing, checking and running. The world lives on between runs in the same test,
 * so what one script changes is still there for the next unless the test resets it. Small
 * components and a fake autoplay service stand on the game's side and record or trigger what the
 * scripts are meant to cause.
 */
#include "engine/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/ads/RewardedAnswer.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PrefWriter.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSwitch.h"
#include "engine/script/AutoplayControl.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Assets.h"

namespace {

using Lines = std::vector<std::string>;

// Writes what the game would see of a few inputs in every frame it updates.
struct InputProbe : engine::Component {
    // Not owned. It must be set before the probe's first update, which writes through it without a
    // check, and the list must outlive the probe.
    Lines* seen = nullptr;
    // The order of the checks fixes the order of lines within a frame: Escape, then Fire1, then
    // the touches as Input lists them. The expected lists depend on it.
    void onUpdate() override {
        const engine::Input& in = engine::Input::of(world());
        if (in.getKeyDown("Escape")) seen->push_back("Escape down");
        if (in.getKeyUp("Escape")) seen->push_back("Escape up");
        // One chain, so a frame adds at most one Fire1 line. The press and the release are tested
        // before the held state, which keeps a press frame from being logged as held.
        if (in.getButtonDown("Fire1"))
            seen->push_back("Fire1 down");
        else if (in.getButtonUp("Fire1"))
            seen->push_back("Fire1 up");
        else if (in.getButton("Fire1"))
            seen->push_back("Fire1 held");
        for (const engine::Touch& t : in.touches()) {
            // Indexed by the number of the touch phase, so the names must stay in the order of the
            // engine's enumeration. A phase added there without a name here would read past the
            // end.
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            // Coordinates are cut to whole numbers, so finger 3 going down at 5, 6 gives "touch3
            // Began 5,6".
            seen->push_back("touch" + std::to_string(t.fingerId) + " " +
                            names[static_cast<int>(t.phase)] + " " +
                            std::to_string(static_cast<int>(t.position.x)) + "," +
                            std::to_string(static_cast<int>(t.position.y)));
        }
    }
};

// Records each switch in a list the test owns. The world's services take over the fake itself, so
// the test reads the calls from its own list, which must last as long as calls can arrive.
struct FakeAutoplay : engine::AutoplayControl {
    std::vector<bool>* calls;
    explicit FakeAutoplay(std::vector<bool>& c) : calls(&c) {}
    void setAutoplay(bool on) override { calls->push_back(on); }
};

class ScriptRunnerTest : public testing::Test {
protected:
    // The members below are already built when this body runs, so the scene manager is ready to
    // load. The checks are EXPECTs because an ASSERT returns from the function, which GoogleTest
    // does not support in a constructor.
    ScriptRunnerTest() {
        // The shipped test scene uses whatever the app offers scene files.
        app::registerAllComponents();
        EXPECT_TRUE(scenes.loadBuildList());
        EXPECT_TRUE(scenes.loadNow("TestScene"));
    }

    // The status of -1 marks a script that never ran. The tests look for 0 or 1, so a text that
    // fails to parse cannot pass for either result.
    struct Outcome {
        int status = -1;
        std::string err;
    };
    // The name case.txt given to the parser is what appears before the line number in the expected
    // reports. Because this returns a value, it can't use ASSERT and has to leave by itself when
    // parsing fails.
    Outcome run(const std::string& text) {
        std::string error;
        const auto script = engine::parseScript(text, "case.txt", error);
        EXPECT_TRUE(script) << error;
        // The EXPECT above records the failure but carries on, so this return is what keeps the
        // empty script from being dereferenced.
        if (!script) return {};
        EXPECT_TRUE(runner.check(*script, error)) << error;
        std::ostringstream err;
        const int status = runner.run(*script, err);
        return {status, err.str()};
    }
    // Counts from the start of the world, not of a script, so tests compare two readings.
    std::int64_t frame() const { return world.time().frameCount; }

    // Declared first because the members below are built from it in this order. The runner comes
    // last since it takes the scenes and the preferences; moving it up would hand it references
    // not yet initialized.
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::UiSystem& ui = engine::UiSystem::install(world);
    engine::SceneManager& scenes = engine::SceneManager::install(world, test_support::testAssets());
    engine::ScriptRunner runner{world, scenes, prefs};
};

// Comparisons with > and < are strict and need an integer: a stored 2 passes > 1 and fails > 2,
// while the string Ada is reported as no integer. Plain equality also works on strings and floats,
// so a string holding 7 matches 7.
TEST_F(ScriptRunnerTest, EachExpectationPassesOrReportsWhatItFound) {
    const struct {
        // Commands are separated by newlines and counted from 1, blank lines included: the row
        // with an empty second line reports its failure at case.txt:3.
        const char* script;
        const char* failure;  // the whole report; null when the script holds
    } cases[] = {
        {"expect scene TestScene", nullptr},
        {"expect scene TestScene2",
         "case.txt:1: expect scene TestScene2: the scene is \"TestScene\""},
        {"pref set testTaps int 2\nexpect pref testTaps 2\nexpect pref testTaps > 1\n"
         "expect pref testTaps < 3",
         nullptr},
        {"pref set testTaps int 2\nexpect pref testTaps 3",
         "case.txt:2: expect pref testTaps 3: found int 2"},
        {"pref set testTaps int 2\nexpect pref testTaps > 2",
         "case.txt:2: expect pref testTaps > 2: found int 2"},
        {"pref set testTaps int 2\n\nexpect pref testTaps < 2",
         "case.txt:3: expect pref testTaps < 2: found int 2"},
        {"expect pref testTaps 0", "case.txt:1: expect pref testTaps 0: found no such key"},
        {"expect pref testTaps > -1",
         "case.txt:1: expect pref testTaps > -1: expected an integer, found no such key"},
        {"pref set player string Ada\nexpect pref player > 1",
         "case.txt:2: expect pref player > 1: expected an integer, found string \"Ada\""},
        {"pref set volume float 0.25\nexpect pref volume 0.25", nullptr},
        {"pref set volume float 0.25\nexpect pref volume 0.3",
         "case.txt:2: expect pref volume 0.3: found float 0.25"},
        {"pref set volume float 0.25\nexpect pref volume quiet",
         "case.txt:2: expect pref volume quiet: found float 0.25"},
        {"pref set player string two  words\nexpect pref player two  words", nullptr},
        {"pref set player string Ada\nexpect pref player Bob",
         "case.txt:2: expect pref player Bob: found string \"Ada\""},
        {"pref set player string 7\nexpect pref player 7", nullptr},
        {"expect nopref testTaps", nullptr},
        {"pref set testTaps int 1\nexpect nopref testTaps",
         "case.txt:2: expect nopref testTaps: found int 1"},
        {"expect active Cover", nullptr},
        {"expect active HiddenPanel",
         "case.txt:1: expect active HiddenPanel: 0 of 1 objects of that name active"},
        {"expect active Ghost", "case.txt:1: expect active Ghost: no object of that name"},
        {"expect inactive HiddenPanel", nullptr},
        {"expect inactive Cover",
         "case.txt:1: expect inactive Cover: 1 of 1 objects of that name active"},
        {"expect inactive Ghost", "case.txt:1: expect inactive Ghost: no object of that name"},
        {"expect text Title Engine test scene", nullptr},
        {"expect text Title Other",
         "case.txt:1: expect text Title Other: the text is \"Engine test scene\""},
        {"expect text Cover x", "case.txt:1: expect text Cover x: the object has no text"},
        {"expect text Ghost x", "case.txt:1: expect text Ghost x: no object of that name"},
        {"type NameInput Ada\nexpect text NameInput Ada\nexpect text NameLabel Ada", nullptr},
        {"type Ghost Ada", "case.txt:1: type Ghost Ada: no active text input of that name"},
        {"type Title Ada", "case.txt:1: type Title Ada: no active text input of that name"},
        {"tap Ghost", "case.txt:1: tap Ghost: no object of that name"},
        {"tap HiddenPanel",
         "case.txt:1: tap HiddenPanel: no visible, active element of that name (1 hidden or "
         "inactive)"},
        {"tap Writer",
         "case.txt:1: tap Writer: no visible, active element of that name (1 hidden or "
         "inactive)"},
        {"tap Increment\nexpect pref testTaps 1\ntap Covered\nexpect pref testTaps 1", nullptr},
        {"tap IncrementLabel\nexpect pref testTaps 1", nullptr},
        {"touch 0 down 5 5\ntap Increment\nexpect pref testTaps 1", nullptr},
        {"tap LoadScene\nuntil scene TestScene2 1\nexpect active SecondTitle", nullptr},
        {"until scene TestScene2 0.5",
         "case.txt:1: until scene TestScene2 0.5: not loaded in time; the scene is \"TestScene\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Earlier rows leave a count here, and the rows that expect no such key would find it. The
        // player and volume keys are not cleared, because each row that reads them sets them
        // first.
        prefs.deleteKey("testTaps");
        // Rows type into fields, and one moves to TestScene2. Loading again gives the next row the
        // original scene, which the until row after that move depends on.
        ASSERT_TRUE(scenes.loadNow("TestScene"));
        const Outcome o = run(c.script);
        if (c.failure == nullptr) {
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(o.status, 1);
            // The whole error stream is compared, so a second message or a missing final newline
            // fails the row too.
            EXPECT_EQ(o.err, std::string(c.failure) + "\n");
        }
    }
}

TEST_F(ScriptRunnerTest, TheFirstFailureEndsTheRun) {
    const Outcome o = run("expect active Cover\nexpect scene Elsewhere\npref set after int 1");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("case.txt:2: "), std::string::npos) << o.err;
    EXPECT_FALSE(prefs.hasKey("after"));
}

// Stands for the exit page's yes: asks to quit on the frame the key goes down.
struct QuitOnKey : engine::Component {
    void onUpdate() override {
        if (engine::Input::of(world()).getKeyDown("Q")) world().requestQuit();
    }
};

TEST_F(ScriptRunnerTest, AQuitEndsTheRunAndOnlyAnExpectedOneHolds) {
    // Stays in the world for all the runs below, as none of them reloads the scene.
    world.createObject("Quitter").addComponent<QuitOnKey>();
    Outcome o = run("expect quit");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "case.txt:1: expect quit: the game has not quit\n");

    // Nothing after the expected quit runs, so a failing line there cannot fail the run.
    o = run("key Q\nexpect quit\nexpect scene Nowhere");
    EXPECT_EQ(o.status, 0) << o.err;

    // A game that has quit gets no more frames, and a script that goes on fails.
    const std::int64_t quitAt = frame();
    o = run("wait 1\nexpect quit");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "case.txt:1: wait 1: the game had already quit\n");
    EXPECT_EQ(frame(), quitAt);
    // The quit is remembered by the world, not by the run that caused it, so a fresh script can
    // still expect it.
    EXPECT_EQ(run("expect quit").status, 0);
}

TEST_F(ScriptRunnerTest, TapPressesTheOnScreenPartOfAnElement) {
    engine::GameObject* increment = world.find("Canvas/Increment");
    ASSERT_NE(increment, nullptr);
    // 500 units wide: centred at x -1100 from the middle, 110 of them are still on the screen.
    increment->transform().setLocalPosition({-1100, 100, 0});
    EXPECT_EQ(run("tap Increment\nexpect pref testTaps 1").err, "");
    // Now the right edge is at -1300 + 250 = -1050, beyond the screen's left edge at -960. No part
    // is left to press, so the element counts as hidden although it is active.
    increment->transform().setLocalPosition({-1300, 100, 0});
    EXPECT_EQ(run("tap Increment").err,
              "case.txt:1: tap Increment: no visible, active element of that name (1 hidden or "
              "inactive)\n");
}

TEST_F(ScriptRunnerTest, CommandsAdvanceTheClockByWholeFrames) {
    const struct {
        const char* line;
        int frames;
    } cases[] = {
        {"wait 0.5", 30},
        {"wait 0", 0},
        {"frames 3", 3},
        {"tap Increment", 2},
        {"touch 0 down 1 1\ntouch 0 up 1 1", 2},
        {"drag 0 0 100 100 0.1", 8},  // down, six moves, up
        {"key Escape", 2},
        {"hold Fire1 0.1", 7},  // six held, then the release
        {"type NameInput x", 0},
        {"pref set a int 1", 0},
        {"expect scene TestScene", 0},
        {"until scene TestScene 5", 0},
        {"until scene TestScene2 0.25", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::int64_t before = frame();
        // The outcome is dropped on purpose: the last row times out and fails, and only its frame
        // count matters here.
        run(c.line);
        EXPECT_EQ(frame() - before, c.frames);
    }
}

// A drag of 0.05 seconds has three moves, so 0,0 to 30,60 goes through 10,20 and 20,40. One of
// 0.01 seconds, less than a frame, still gets a single move straight to the end. With finger 0
// already down, the drag uses finger 1 and the first finger goes on as stationary.
TEST_F(ScriptRunnerTest, FeedsInputTheWayTheGameReadsIt) {
    const struct {
        const char* script;
        Lines seen;
    } cases[] = {
        {"key Escape", {"Escape down", "Escape up"}},
        {"hold Fire1 0.05", {"Fire1 down", "Fire1 held", "Fire1 held", "Fire1 up"}},
        {"touch 3 down 5 6\ntouch 3 move 7 8\nframes 1\ntouch 3 up 9 9",
         {"touch3 Began 5,6", "touch3 Moved 7,8", "touch3 Stationary 7,8", "touch3 Ended 9,9"}},
        {"drag 0 0 30 60 0.05",
         {"touch0 Began 0,0", "touch0 Moved 10,20", "touch0 Moved 20,40", "touch0 Moved 30,60",
          "touch0 Ended 30,60"}},
        {"touch 0 down 1 1\ndrag 0 0 30 60 0.01",
         {"touch0 Began 1,1", "touch0 Stationary 1,1", "touch1 Began 0,0", "touch0 Stationary 1,1",
          "touch1 Moved 30,60", "touch0 Stationary 1,1", "touch1 Ended 30,60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Lines seen;
        engine::GameObject& probe = world.createObject("Probe");
        // The list has to be attached before the step below, since that step may already update
        // the probe.
        probe.addComponent<InputProbe>().seen = &seen;
        world.step(1.0f / 60.0f);  // the probe starts
        // Drops input left over from the case before; clearing the list then removes whatever the
        // probe logged while starting, so only the script's own frames are compared.
        engine::Input::of(world).reset();
        seen.clear();
        EXPECT_EQ(run(c.script).status, 0);
        EXPECT_EQ(seen, c.seen);
        // The probe must go before this pass ends, because its list is local to the loop and a
        // later update would write to a dead vector.
        world.destroy(probe);
        world.step(1.0f / 60.0f);
    }
}

TEST_F(ScriptRunnerTest, AutoplayNeedsTheGamesBot) {
    std::string error;
    const auto script =
        engine::parseScript("wait 1\nautoplay on\nwait 1\nautoplay off", "bot.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(runner.check(*script, error));
    EXPECT_EQ(error, "bot.txt:2: autoplay: this build has no autoplay bot");

    std::vector<bool> calls;
    // Provided after the runner was built, yet the next check finds it: the runner looks the
    // service up when needed and not in its constructor.
    world.services().provide<engine::AutoplayControl>(std::make_unique<FakeAutoplay>(calls));
    error.clear();
    EXPECT_TRUE(runner.check(*script, error)) << error;
    std::ostringstream err;
    EXPECT_EQ(runner.run(*script, err), 0) << err.str();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(ScriptRunnerTest, AdsSetHowRewardedVideosAnswer) {
    // No such service exists until a script's first ads command creates it.
    ASSERT_EQ(world.services().find<engine::HeadlessAdAnswers>(), nullptr);
    EXPECT_EQ(run("ads fail").status, 0);
    auto* answers = world.services().find<engine::HeadlessAdAnswers>();
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->rewarded, engine::RewardedAnswer::Fail);
    EXPECT_EQ(run("ads close").status, 0);
    // The same object must be kept, so that code holding the pointer sees the new answer.
    EXPECT_EQ(world.services().find<engine::HeadlessAdAnswers>(), answers) << "updated in place";
    EXPECT_EQ(answers->rewarded, engine::RewardedAnswer::Close);
    EXPECT_EQ(run("ads complete").status, 0);
    EXPECT_EQ(answers->rewarded, engine::RewardedAnswer::Complete);
}

TEST_F(ScriptRunnerTest, PrefSetStoresEachType) {
    EXPECT_EQ(run("pref set coins int -3\npref set volume float 0.5\n"
                  "pref set name string Ada  L. # verbatim")
                  .status,
              0);
    // The fallbacks 99 and 9.0 differ from the stored values, so a key that was never written
    // fails the test. The string keeps its double blank and its # sign, which does not start a
    // comment there.
    EXPECT_EQ(prefs.getInt("coins", 99), -3);
    EXPECT_EQ(prefs.getFloat("volume", 9.0f), 0.5f);
    EXPECT_EQ(prefs.getString("name"), "Ada  L. # verbatim");
    EXPECT_EQ(run("pref set coins string many").status, 0);
    EXPECT_EQ(prefs.getString("coins"), "many") << "a set replaces whatever type was there";
}

}  // namespace
