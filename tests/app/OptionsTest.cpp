/*
 * Feeds argument lists to app::parseOptions and checks what comes back: the filled-in options when
 * the command line is good, or the exact error text when it is not. An empty error string marks
 * success, so the tests that go on to read several fields assert it first. The earlier tests cover
 * accepted command lines, and the table in the last one covers refused ones. The tests share no
 * mutable state, so they can run in any order.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Shared by the six table rows that pair --autoplay-all with one of these options. The
// --difficulty-report row spells out its own text, because the message starts with the option that
// was given.
constexpr const char* kAutoplayAllAlone =
    "--autoplay-all cannot go with --script, --demo, --prefs, --screenshot, --scene or --level";

// Turns a command line into a label for a failing table row. Each argument is followed by one
// blank and nothing is quoted, so --frames with an empty value reads as --frames and two blanks.
std::string joined(const Args& args) {
    std::string s;
    for (const auto& a : args)
        s += a + " ";
    return s;
}

// Mixes flags that take no value with options that take one, so an option that consumed too many
// or too few arguments would upset the ones after it.
TEST(Options, ReadsEveryOption) {
    const auto p = app::parseOptions({"--headless",
                                      "--script",
                                      "s.txt",
                                      "--trace",
                                      "t.jsonl",
                                      "--prefs",
                                      "p.sqlite",
                                      "--assets",
                                      "dir",
                                      "--seed",
                                      "42",
                                      "--frames",
                                      "0",
                                      "--verbose",
                                      "--scene",
                                      "GamePlay",
                                      "--level",
                                      "7",
                                      "--size",
                                      "1280x576",
                                      "--reduce-motion",
                                      "--add-assets",
                                      "extra",
                                      "--add-assets",
                                      "more",
                                      "--config-url",
                                      "http://localhost:8000/"});
    // The field checks below say nothing useful after a failed parse, so a non-empty error ends
    // the test here.
    ASSERT_EQ(p.error, "");
    const app::Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.prefs, "p.sqlite");
    EXPECT_EQ(o.assets, "dir");
    EXPECT_EQ(o.seed, 42u);
    // Zero frames is a legal value here; together with --screenshot it is refused, as the table
    // below shows.
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.level, 7);
    EXPECT_TRUE(o.reduceMotion);
    // Repeating --add-assets appends in command-line order; the second value does not replace the
    // first.
    EXPECT_EQ(o.addedAssets, (std::vector<std::string>{"extra", "more"}));
    // 1280x576 splits at the x into width 1280 and height 576, both within the accepted 160 to
    // 16384.
    EXPECT_EQ(o.windowSize, (std::pair{1280, 576}));
    EXPECT_EQ(o.configUrl, "http://localhost:8000/");

    const auto none = app::parseOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    // One option set by mistake is enough to fail this line, though the failure does not say
    // which.
    EXPECT_FALSE(none.options.script || none.options.seed || none.options.frames);
    EXPECT_FALSE(none.options.demo || none.options.screenshot);
    EXPECT_FALSE(none.options.scene || none.options.level);
    EXPECT_FALSE(none.options.fullscreen);
    // Parsed on its own because --fullscreen and the --size used above refuse each other.
    EXPECT_TRUE(app::parseOptions({"--fullscreen"}).options.fullscreen);
}

TEST(Options, ARemindersIdAndItsDelivery) {
    const auto opened = app::parseOptions({"--from-notification", "ab12-3", "--prefs", "p.sqlite"});
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.options.fromNotification, "ab12-3");
    // The title and the text are single arguments, blanks and dashes included.
    const auto delivery =
        app::parseOptions({"--deliver-notification", "ab12-3", "Bottle Range", "--not an option"});
    ASSERT_EQ(delivery.error, "");
    // This has to be an ASSERT: the next three lines dereference the value, which is not allowed
    // when it is empty.
    ASSERT_TRUE(delivery.options.deliverNotification);
    EXPECT_EQ(delivery.options.deliverNotification->id, "ab12-3");
    EXPECT_EQ(delivery.options.deliverNotification->title, "Bottle Range");
    EXPECT_EQ(delivery.options.deliverNotification->text, "--not an option");
}

TEST(Options, DemoAndScreenshot) {
    const auto demo = app::parseOptions({"--headless", "--demo"});
    ASSERT_EQ(demo.error, "");
    EXPECT_TRUE(demo.options.demo);
    EXPECT_TRUE(demo.options.headless);

    const auto shot = app::parseOptions({"--screenshot", "s.png", "--frames", "5"});
    ASSERT_EQ(shot.error, "");
    EXPECT_EQ(shot.options.screenshot, "s.png");
    EXPECT_EQ(shot.options.frames, 5);
    // A screenshot needs a window, so asking for one must leave headless off.
    EXPECT_FALSE(shot.options.headless);
}

// None of these command lines contains --headless, so the parser has to switch it on itself. That
// agrees with the table below, where --script next to --screenshot gets the same refusal as
// --headless does.
TEST(Options, AScriptAndAutoplayAllAlwaysRunHeadless) {
    const auto p = app::parseOptions({"--script", "s.txt"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);

    const auto all = app::parseOptions({"--autoplay-all", "--seed", "3"});
    ASSERT_EQ(all.error, "");
    EXPECT_TRUE(all.options.autoplayAll);
    EXPECT_TRUE(all.options.headless);

    // --runs is accepted because --difficulty-report is there and 20 lies within 1 to 1000.
    // Without the report, --runs is an error.
    const auto report = app::parseOptions({"--difficulty-report", "--runs", "20"});
    ASSERT_EQ(report.error, "");
    EXPECT_TRUE(report.options.difficultyReport);
    EXPECT_EQ(report.options.runs, 20);
    EXPECT_TRUE(report.options.headless);
}

TEST(Options, HelpAndVersionFlags) {
    EXPECT_TRUE(app::parseOptions({"--help"}).options.help);
    EXPECT_TRUE(app::parseOptions({"-h"}).options.help);
    EXPECT_TRUE(app::parseOptions({"--version"}).options.version);
    // A backward search from position 0 can match at index 0 or not at all, so the result is 0
    // exactly when the help begins with the usage line, and npos otherwise.
    EXPECT_EQ(app::helpText().rfind(app::usageLine(), 0), 0u) << "help starts with the usage";
}

// Whole messages are compared, so rewording an error in the parser means changing its row here.
// Conflicts must be found in either order: --level before --autoplay-all and --scene after it give
// the same text.
TEST(Options, RejectsUnknownOptionsMissingValuesAndBadNumbers) {
    const struct {
        // A missing value and an empty one differ: --frames at the end needs a value, while
        // --frames with an empty argument reaches the number check. A number must use up its whole
        // argument, so 12ab is refused and not read as 12.
        Args args;
        // Values out of range share the message of malformed ones. 99999999999 is all digits but
        // too large for a 32-bit int, and is refused just like the word two; 10x10 has the right
        // shape but falls below 160.
        const char* error;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"script.txt"}, "unknown option 'script.txt'"},
        {{"--headless", "-x"}, "unknown option '-x'"},
        {{"--script"}, "--script needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--prefs"}, "--prefs needs a value"},
        {{"--assets"}, "--assets needs a value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x"}, "--seed needs a non-negative integer, not 'x'"},
        {{"--seed", "-3"}, "--seed needs a non-negative integer, not '-3'"},
        {{"--seed", "12ab"}, "--seed needs a non-negative integer, not '12ab'"},
        {{"--frames", "-1"}, "--frames needs a non-negative integer, not '-1'"},
        {{"--frames", ""}, "--frames needs a non-negative integer, not ''"},
        {{"--frames"}, "--frames needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "s.png", "--headless"},
         "--screenshot needs a window; it cannot go with --headless or --script"},
        {{"--script", "s.txt", "--screenshot", "s.png"},
         "--screenshot needs a window; it cannot go with --headless or --script"},
        {{"--screenshot", "s.png", "--frames", "0"}, "--screenshot needs at least one frame"},
        {{"--scene"}, "--scene needs a value"},
        {{"--from-notification"}, "--from-notification needs a value"},
        {{"--deliver-notification", "id", "title"},
         "--deliver-notification needs an id, a title and a text"},
        {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, 160 to 16384 each, not '1280'"},
        {{"--size", "1280x"},
         "--size needs WIDTHxHEIGHT in pixels, 160 to 16384 each, not '1280x'"},
        {{"--size", "10x10"},
         "--size needs WIDTHxHEIGHT in pixels, 160 to 16384 each, not '10x10'"},
        {{"--size", "1280x576x2"},
         "--size needs WIDTHxHEIGHT in pixels, 160 to 16384 each, not '1280x576x2'"},
        {{"--fullscreen", "--size", "1280x576"},
         "--fullscreen cannot go with --size (the screen decides the size)"},
        {{"--level", "0"}, "--level needs a level number from 1, not '0'"},
        {{"--level", "two"}, "--level needs a level number from 1, not 'two'"},
        {{"--level", "99999999999"}, "--level needs a level number from 1, not '99999999999'"},
        {{"--scene", "GamePlay", "--demo"},
         "--scene cannot go with --demo (the demo plays the level scene)"},
        {{"--autoplay-all", "--scene", "GamePlay"}, kAutoplayAllAlone},
        {{"--level", "3", "--autoplay-all"}, kAutoplayAllAlone},
        {{"--autoplay-all", "--script", "s.txt"}, kAutoplayAllAlone},
        {{"--autoplay-all", "--demo"}, kAutoplayAllAlone},
        {{"--prefs", "p.sqlite", "--autoplay-all"}, kAutoplayAllAlone},
        {{"--autoplay-all", "--screenshot", "s.png"}, kAutoplayAllAlone},
        {{"--difficulty-report", "--level", "3"},
         "--difficulty-report cannot go with --script, --demo, --prefs, --screenshot, --scene or "
         "--level"},
        {{"--human"}, "--human goes with --autoplay-all (the difficulty report always is)"},
        {{"--runs", "5"}, "--runs goes with --difficulty-report"},
        {{"--difficulty-report", "--runs", "0"},
         "--runs needs a number of plays from 1 to 1000, not '0'"},
        {{"--difficulty-report", "--runs", "1001"},
         "--runs needs a number of plays from 1 to 1000, not '1001'"},
        {{"--difficulty-report", "--autoplay-all"},
         "--autoplay-all cannot go with --difficulty-report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // What the options hold after a refused command line is not checked, so callers should
        // look at the error first.
        EXPECT_EQ(app::parseOptions(c.args).error, c.error);
    }
}

}  // namespace
