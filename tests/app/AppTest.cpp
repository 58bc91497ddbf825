/*
 * Drives the game through its command line and checks the exit status, standard output and
 * standard error that come back. Many tests call the app's entry point in this process with string
 * streams; others start the built executable through the shell and read its output back from
 * redirected files. Scripts, preferences, traces and screenshots go into a temporary directory
 * owned by the test, so runs within one test share preferences unless the test deletes the file or
 * names another. Status 0 means the run went well, 1 that a script step failed, and 2 that the
 * command line, script or start-up was refused. The two windowed tests at the end need a display.
 */
#include "app/App.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "app/Options.h"
#include "engine/log/Trace.h"
#include "tests/support/Display.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceEvents.h"

namespace {

using Args = std::vector<std::string>;

using test_support::TempDir;

// The status is the entry point's return value or a process's exit status; -1 stands for a process
// that did not exit normally.
struct Outcome {
    int status;
    std::string out, err;
};

// The streams are new for each call, so the texts hold this run's output alone, but process-wide
// state such as the trace sinks is shared with earlier calls.
Outcome runApp(const Args& args) {
    std::ostringstream out, err;
    const int status = app::runMain(args, out, err);
    return {status, out.str(), err.str()};
}

class AppTest : public testing::Test {
protected:
    // A headless run of `script` with this test's own preferences.
    Outcome runScript(const std::string& script, Args extra = {}) {
        // The script file is overwritten on each call while the preferences file stays, which lets
        // a later script in the same test see what an earlier one saved. The added asset folder
        // matters to scripts that start TestScene, which is not among the build's own scenes.
        Args args{"--script",     dir.write("script.txt", script),
                  "--prefs",      dir.file("prefs.sqlite"),
                  "--add-assets", BR_TEST_EXTRA_ASSET_DIR};
        // An option and its value are separate elements, as in {"--trace", path}.
        args.insert(args.end(), extra.begin(), extra.end());
        return runApp(args);
    }
    // Script errors begin with this path, so tests put it before the line number they expect, as
    // in ":2: expect pref ...".
    std::string scriptPath() const { return dir.file("script.txt"); }

    // GoogleTest builds a new fixture for each test, so nothing written here is meant to carry
    // over from one test to the next.
    TempDir dir;
};

// The expected texts are fragments: the -h case looks for one option inside the usage line. The
// last case shows that --version still answers when another option comes before it.
TEST_F(AppTest, HelpAndVersionPrintAndSucceed) {
    const struct {
        Args args;
        std::string out;
    } cases[] = {
        {{"--help"}, app::usageLine()},
        {{"-h"}, "--script FILE"},
        {{"--version"}, "bottle-range "},
        {{"--headless", "--version"}, "bottle-range "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Outcome r = runApp(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // The fragment checked above would match with nothing after the program's name, so this also
    // asks for a digit.
    const Outcome v = runApp({"--version"});
    EXPECT_NE(v.out.find_first_of("0123456789"), std::string::npos) << v.out;
}

// The three cases are an unknown option, an option lacking its value, and a value that is not a
// number. Standard output must stay empty, so the usage goes to one stream alone.
TEST_F(AppTest, ABadCommandLineExitsTwoWithTheUsageOnStderr) {
    for (const Args& args : {Args{"--fly"}, Args{"--script"}, Args{"--seed", "x"}}) {
        SCOPED_TRACE(args[0]);
        const Outcome r = runApp(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this prefix.
        EXPECT_EQ(r.err.rfind("bottle-range: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(app::usageLine()), std::string::npos) << r.err;
    }
    // The loop would pass with a message that names no culprit; this checks that the offending
    // option is quoted.
    EXPECT_NE(runApp({"--fly"}).err.find("unknown option '--fly'"), std::string::npos);
}

// A script that parses but fails a step gives 1, and one that cannot be parsed gives 2. The number
// between colons is the script line: "fly away" is the third line, hence ":3:".
TEST_F(AppTest, TheExitStatusTellsHowTheScriptWent) {
    const struct {
        const char* what;
        std::string script;
        int status;
        std::string err;  // what stderr holds, after the script's path
    } cases[] = {
        {"every expectation held", "start TestScene\ntap Increment\nexpect pref testTaps 1\n", 0,
         ""},
        {"no start: the first scene of the build", "expect scene Splash\n", 0, ""},
        {"a failed expectation", "start TestScene\nexpect pref testTaps 5\nwait 1\n", 1,
         ":2: expect pref testTaps 5: found no such key\n"},
        {"a failed tap", "tap Nowhere\n", 1, ":1: tap Nowhere: no object of that name\n"},
        {"a syntax error", "start TestScene\nwait 1\nfly away\n", 2, ":3: unknown command 'fly'\n"},
        {"a bad number", "wait soon\n", 2, ":1: expected a number of seconds, got 'soon'\n"},
        {"the game's bot switched on and off",
         "start TestScene\nautoplay on\nwait 0.2\nautoplay off\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves testTaps at 1. Without this removal the failed expectation would
        // find that value, and its message would no longer say "found no such key".
        std::filesystem::remove(dir.file("prefs.sqlite"));
        const Outcome r = runScript(c.script);
        EXPECT_EQ(r.status, c.status);
        // The comparison is exact, so a passing script must leave stderr wholly empty, and a
        // failing one may report its first problem and nothing else.
        EXPECT_EQ(r.err, c.err.empty() ? "" : scriptPath() + c.err);
    }
}

TEST_F(AppTest, StartUpProblemsExitTwo) {
    // The script files are written while this table is being initialised, so they exist before the
    // first run. none.txt is deliberately never written, and dir.file("") names the temporary
    // directory itself as the asset folder.
    const struct {
        const char* what;
        Args args;
        std::string err;
    } cases[] = {
        {"a missing script", {"--script", dir.file("none.txt")}, "cannot read script"},
        {"a scene outside the build",
         {"--script", dir.write("s.txt", "start Nowhere\n")},
         "scene 'Nowhere' is not in the build"},
        {"an asset folder without a build list",
         {"--headless", "--frames", "1", "--assets", dir.file("")},
         "no scenes to play"},
        {"a trace file that cannot be written",
         {"--headless", "--frames", "1", "--trace", dir.file("no/such/dir/t.jsonl")},
         "cannot write the trace file"},
        {"an unknown --scene, answered with the build's scenes",
         {"--headless", "--scene", "Nowhere"},
         "scene 'Nowhere' is not in the build; its scenes are: Splash MenuScene_New "
         "LevelSelection_New GunSelection_New Loading_New GamePlay"},
        {"a level the level scene does not have",
         {"--headless", "--scene", "GamePlay", "--level", "21"},
         "--level 21: scene 'GamePlay' has levels 1 to 20"},
        {"--scene beside a script's own start",
         {"--script", dir.write("s2.txt", "start Splash\n"), "--scene", "GamePlay"},
         "--scene and the script's start both choose the first scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Args args = c.args;
        // Added to every case so that a run which gets as far as its preferences uses the test's
        // own file.
        args.insert(args.end(), {"--prefs", dir.file("prefs.sqlite")});
        const Outcome r = runApp(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST_F(AppTest, WithoutAScriptRunsTheGivenNumberOfFrames) {
    // With neither a scene nor a script given, the run begins at Splash, the first scene of the
    // build.
    const Outcome r = runApp({"--headless", "--frames", "5", "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "bottle-range: stopped after 5 frames in scene \"Splash\"\n");
}

TEST_F(AppTest, SceneAndLevelChooseWhereTheRunBegins) {
    const Outcome menu = runApp({"--headless", "--scene", "MenuScene_New", "--frames", "3",
                                 "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(menu.status, 0) << menu.err;
    EXPECT_EQ(menu.out, "bottle-range: stopped after 3 frames in scene \"MenuScene_New\"\n");

    // A script without a start of its own begins where --scene says, on the level asked for.
    const Outcome level =
        runApp({"--script",
                dir.write("level.txt",
                          "expect scene GamePlay\nexpect active Level7\n"
                          "expect inactive Level1\nwait 0.1\n"
                          "expect text BottlesShow_Text 6\n"),
                "--scene", "GamePlay", "--level", "7", "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(level.status, 0) << level.err;
}

// Running out of frames is not a failure: the status stays 0, and the closing line reports a level
// still in play.
TEST_F(AppTest, ADemoStoppedBeforeItsLevelEndedSaysSoInsteadOfALoss) {
    const Outcome r =
        runApp({"--headless", "--demo", "--frames", "60", "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "bottle-range: demo stopped after 60 frames in level 1, still playing\n");
}

TEST_F(AppTest, TheHeadlessDemoIsTheBotWinningTheFirstLevel) {
    // No frame limit is given, so the run has to end by itself once the level is decided.
    const Outcome r = runApp({"--headless", "--demo", "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(r.status, 0) << r.err;
    // The prefix fixes the win and the three bullets but stops before the seconds left, so that
    // figure may change without breaking the test.
    EXPECT_EQ(
        r.out.rfind("bottle-range: demo played level 1: won, bullets used 3, seconds left ", 0), 0u)
        << r.out;
}

TEST_F(AppTest, WithAutoplayTheBotWinsTheLevelThePlayerStartedAndTheWinIsKept) {
    // Fifty seconds of play: level 1 is won in far less, and the complete screen then waits.
    const Outcome r =
        runApp({"--headless", "--autoplay", "--scene", "GamePlay", "--level", "1", "--frames",
                "3000", "--prefs", dir.file("prefs.sqlite"), "--trace", dir.file("trace.jsonl")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The frame limit, not the win, ends this run, so its closing line would not prove a win. The
    // trace does: reaching the complete screen leaves a scene event with that name.
    bool completed = false;
    for (const auto& e : test_support::readTraceFile(dir.file("trace.jsonl")))
        completed = completed || (e.event() == "scene" && e.text("name") == "LevelComplete_New");
    EXPECT_TRUE(completed);
    // A second run on the same preferences file shows that the win was saved and not just held in
    // memory.
    const Outcome after = runScript("expect pref levels 2\n");
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST_F(AppTest, ThePrefsFileKeepsValuesAcrossRuns) {
    // This must succeed for the later counts to mean anything: two taps here give 2, and one more
    // tap in the second run gives the 3 that the third run expects.
    ASSERT_EQ(runScript("start TestScene\ntap Increment\ntap Increment\npref set name string Ada\n")
                  .status,
              0);
    const Outcome second =
        runScript("start TestScene\nexpect pref testTaps 2\nexpect pref name Ada\ntap Increment\n");
    EXPECT_EQ(second.status, 0) << second.err;
    const Outcome third = runScript("expect pref testTaps 3\n");
    EXPECT_EQ(third.status, 0) << third.err;

    // The earlier runs shared this process, so a leftover in memory could pass for a saved value.
    // A different file must know nothing of testTaps, which ties the values to the file.
    const Outcome elsewhere =
        runApp({"--script", dir.write("other.txt", "expect nopref testTaps\n"), "--prefs",
                dir.file("other.sqlite")});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
}

// The events of a run's trace file, each checked to be an object with its event and frame.
std::vector<test_support::TraceEvent> traceOf(const TempDir& dir, const std::string& name) {
    std::vector<test_support::TraceEvent> events = test_support::readTraceFile(dir.file(name));
    // These checks do not stop the function, so the caller gets the whole list even when an event
    // is malformed.
    for (const auto& e : events) {
        SCOPED_TRACE(e.line());
        EXPECT_TRUE(e.valid());
        EXPECT_FALSE(e.event().empty());
        EXPECT_TRUE(e.isInteger("frame"));
    }
    return events;
}

TEST_F(AppTest, TheTraceHasOneJsonObjectPerLineForScenesButtonsAndPrefs) {
    // The script waits for TestScene2 after the tap, so the run does not end before the second
    // scene has been traced.
    const std::string script =
        "start TestScene\ntap Increment\ntap LoadScene\nuntil scene TestScene2 1\n";
    // Twice in one process: the second run must not carry the first one's frames or sinks.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each round has to look like a new install. With the old file kept, the second round
        // would trace testTaps as 2 instead of 1.
        std::filesystem::remove(dir.file("prefs.sqlite"));
        const Outcome r = runScript(script, {"--trace", dir.file("trace.jsonl")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(engine::trace::enabled()) << "the trace file is closed when the run ends";

        const auto events = traceOf(dir, "trace.jsonl");
        // Scene, button and preference events are flattened into short strings so that their order
        // can be compared in one go. Other kinds of event are left out and may appear in between.
        std::vector<std::string> story;
        // Frame numbers may repeat, since several events can fall in one frame, but may not go
        // back. The count starts again for each round.
        std::int64_t lastFrame = 0;
        for (const auto& e : events) {
            EXPECT_GE(e.integer("frame"), lastFrame) << e.line();
            lastFrame = e.integer("frame");
            const std::string event(e.event());
            if (event == "scene") story.push_back("scene " + std::string(e.text("name")));
            if (event == "button") story.push_back("button " + std::string(e.text("name")));
            if (event == "pref") {
                story.push_back("pref " + std::string(e.text("key")) + " " +
                                std::string(e.text("type")) + " " + e.written("value"));
            }
        }
        // A new install's text store first notes that no language was chosen.
        EXPECT_EQ(story, (std::vector<std::string>{
                             "pref LanguageSaveFile int -1", "scene TestScene", "button Increment",
                             "pref testTaps int 1", "button LoadScene", "scene TestScene2"}));
        // Guards the indexing below. Index 1 is taken from the unfiltered list, so exactly one
        // event, the language preference, may come before the first scene.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[1].event(), "scene");
        EXPECT_EQ(events[1].integer("frame"), 0) << "the first scene loads before the first frame";
    }
}

// The real executable, for what only a process shows: its exit status.
TEST_F(AppTest, TheExecutableExitsWithTheStatusOfTheRun) {
    const struct {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"--version", 0, ""},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--script " + dir.write("fail.txt", "expect scene Elsewhere\n"), 1,
         "fail.txt:1: expect scene Elsewhere: the scene is \"Splash\""},
        {"--script " +
             dir.write("ok.txt", "start TestScene\ntap Increment\nexpect pref testTaps 1\n"),
         0, ""},
    };
    // The cases share bin.sqlite, which is not removed between them. That works because a single
    // case taps Increment; a second one would find the count already at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Paths added here are in single quotes for the shell, while the case's arguments are left
        // bare so that the shell splits them into separate options.
        const std::string command = std::string("'") + BR_GAME_BINARY + "' " + c.args +
                                    " --add-assets '" + BR_TEST_EXTRA_ASSET_DIR + "' --prefs '" +
                                    dir.file("bin.sqlite") + "' >'" + dir.file("out") + "' 2>'" +
                                    dir.file("err") + "'";
        // The result is a wait status, not the exit code: on Linux an exit with 2 comes back as
        // 512. It has to be checked and unpacked with the macros below.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << raw;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << dir.read("err");
        const std::string err = dir.read("err");
        // An empty text is found in any string, so the case that expects silence needs an equality
        // check.
        if (c.err.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        }
    }
}

// What the executable does given `args`, in an environment adjusted by `env` (a prefix such as
// "env -u DISPLAY").
Outcome runBinary(const TempDir& dir, const std::string& env, const std::string& args) {
    // The environment prefix comes first and unquoted so that the shell reads it as a command with
    // its options; when it is empty, the binary is simply run in the test's own environment.
    const std::string command = env + " '" + BR_GAME_BINARY + "' " + args + " --prefs '" +
                                dir.file("bin.sqlite") + "' >'" + dir.file("out") + "' 2>'" +
                                dir.file("err") + "'";
    const int raw = std::system(command.c_str());
    // A fatal assertion cannot be used in a function that returns a value, so a process that died
    // is recorded here and the function goes on.
    EXPECT_TRUE(WIFEXITED(raw)) << raw;
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one a caller expects.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("out"), dir.read("err")};
}

TEST_F(AppTest, WithoutADisplayTheGameSaysSoAndPlaysTheHeadlessDemo) {
    // Both variables are removed because either one would count as a display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const Outcome r = runBinary(dir, noDisplay, "");
    EXPECT_EQ(r.status, 0) << r.err;
    // Falling back to the demo is a success, and the exact match makes this notice the one thing
    // on stderr.
    EXPECT_EQ(r.err,
              "bottle-range: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing the "
              "headless demo instead\n");
    EXPECT_NE(r.out.find("demo played level 1: won"), std::string::npos) << r.out;

    // An explicit request that needs a window is refused with status 2 instead of being replaced
    // by the demo.
    const Outcome scene = runBinary(dir, noDisplay, "--scene LevelFail_New");
    EXPECT_EQ(scene.status, 2);
    EXPECT_NE(scene.err.find("--scene needs a window: no display"), std::string::npos) << scene.err;

    const Outcome shot = runBinary(dir, noDisplay, "--screenshot '" + dir.file("s.png") + "'");
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("--screenshot needs a window: no display"), std::string::npos)
        << shot.err;
    // The refused run must not leave a picture behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.png")));
}

// The windowed game, under whatever display the test has (gl.under-xvfb gives it one).
TEST(GlApp, AScreenshotRunWritesThePictureOfTheWindowAndExits) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    TempDir dir;
    const std::string png = dir.file("shot.png");
    // The empty prefix lets the executable inherit the display that the test itself runs under.
    const Outcome r = runBinary(dir, "", "--screenshot '" + png + "' --frames 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "bottle-range: wrote " + png + " after 3 frames in scene \"Splash\"\n");

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Conversion gives four bytes per pixel whatever format the PNG was loaded in, so the pixels
    // can be compared as 32-bit values below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted picture is a separate surface, so the loaded one can go at once, before the
    // check that may leave the test.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1280) << "the default window is landscape 16:9";
    EXPECT_EQ(rgba->h, 720);
    // The splash has a backdrop and a title: something other than one flat colour shows.
    const auto* first = static_cast<const std::uint32_t*>(rgba->pixels);
    bool varied = false;
    // Looks for one pixel that differs from the top left one, and both loops stop as soon as it is
    // found.
    for (int y = 0; y < rgba->h && !varied; ++y) {
        // Rows are stepped by the pitch in bytes, because a surface may pad its rows beyond the
        // 5120 bytes that 1280 pixels take.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch));
        for (int x = 0; x < rgba->w && !varied; ++x)
            varied = row[x] != first[0];
    }
    EXPECT_TRUE(varied) << "the screenshot is one flat colour";
    SDL_FreeSurface(rgba);
}

// Without --headless this opens the window inside the test process, and it must end with the same
// closing line as a headless run.
TEST(GlApp, AWindowedRunStopsAfterTheGivenFrames) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    TempDir dir;
    const Outcome r = runApp({"--frames", "3", "--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "bottle-range: stopped after 3 frames in scene \"Splash\"\n");
}

}  // namespace
