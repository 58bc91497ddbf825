/*
 * Checks the parser that turns the text of a play script into commands, and the conversion from
 * seconds to frames. Text goes into engine::parseScript with a file name for its messages; out
 * comes either a script, with its start scene, setup list and command list, or nothing and an
 * error string. Accepted lines run through parseOne and are compared field by field with a Want,
 * while refused ones are matched against the file, line and wording of their error. No World is
 * created and no command is carried out, so only the parsed data is under test.
 */
#include "engine/script/Script.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using engine::RewardedAnswer;
using engine::ScriptCommand;
using engine::TouchPhase;
using Kind = ScriptCommand::Kind;
using PrefType = ScriptCommand::PrefType;

// Parses a line that must yield exactly one command and returns it. It reports through EXPECT and
// ADD_FAILURE because gtest's ASSERT macros return without a value, which doesn't compile in a
// function that returns a command.
ScriptCommand parseOne(const std::string& line) {
    std::string error;
    auto script = engine::parseScript(line, "one.txt", error);
    EXPECT_TRUE(script.has_value()) << error;
    EXPECT_EQ(error, "");
    // A failed EXPECT lets the function run on, so the empty optional has to be ruled out before
    // the size is read through it. The default command returned here lets the caller's loop go on
    // to its next case.
    if (!script || script->commands.size() != 1) {
        ADD_FAILURE() << "expected one command";
        return {};
    }
    return script->commands[0];
}

// The parsed fields a case checks; the ones it leaves out must keep their defaults.
struct Want {
    // C++ wants designated initializers in declaration order, so the order of these fields fixes
    // the order in which a case may name them, such as .name before .frames and .from before .to.
    Kind kind = Kind::Wait;
    std::string name = "";
    std::string text = "";
    // Durations are held as frames at 60 a second: "hold Fire1 0.2" must give 12.
    int frames = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    // A drag fills both points; a touch has one point, which goes into `to` and leaves `from` at
    // zero.
    glm::vec2 from{0.0f}, to{0.0f};
    PrefType prefType = PrefType::String;
    // An int preference fills number and a float one fills real, while the other stays 0. In both
    // cases text keeps the value as it was written.
    long long number = 0;
    double real = 0.0;
    RewardedAnswer answer = RewardedAnswer::Complete;
    bool on = false;
};

// Uses EXPECT throughout, so one run shows each field that differs. The command's line and source
// are not compared here; the test on line numbers and sources covers them.
void expectSame(const ScriptCommand& a, const Want& e) {
    EXPECT_EQ(a.kind, e.kind);
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.text, e.text);
    EXPECT_EQ(a.frames, e.frames);
    EXPECT_EQ(a.finger, e.finger);
    EXPECT_EQ(a.phase, e.phase);
    EXPECT_EQ(a.from, e.from);
    EXPECT_EQ(a.to, e.to);
    EXPECT_EQ(a.prefType, e.prefType);
    EXPECT_EQ(a.number, e.number);
    EXPECT_DOUBLE_EQ(a.real, e.real);
    EXPECT_EQ(a.answer, e.answer);
    EXPECT_EQ(a.on, e.on);
}

// Each row is one script line and the command it must give. Seconds turn into frames: 0.5 gives
// 30, 0 gives 0, and 0.001, far less than one frame, still gives 1.
TEST(ScriptParse, ReadsEveryCommandsFields) {
    // The rows also fix how blanks and # are read. A # inside a word stays, as in Odd#Name, and
    // one after a blank starts a comment. Free text that runs to the end of the line keeps its #
    // and inner double blanks, but loses trailing blanks and a carriage return. Quotes around a
    // text protect a leading blank, while a single quote mark stands for itself.
    const struct {
        const char* line;
        // Some rows check what a line leaves unsaid or stores differently: "until scene Range"
        // without seconds gets 3600 frames, one minute. An expected value is kept as text, "5",
        // whereas the bound after > or < goes into number and text stays empty.
        Want expected;
    } cases[] = {
        {"wait 0.5", {.kind = Kind::Wait, .frames = 30}},
        {"wait 2", {.kind = Kind::Wait, .frames = 120}},
        {"wait 0", {.kind = Kind::Wait, .frames = 0}},
        {"wait 0.001", {.kind = Kind::Wait, .frames = 1}},
        {"frames 3", {.kind = Kind::Frames, .frames = 3}},
        {"tap PlayBtn", {.kind = Kind::Tap, .name = "PlayBtn"}},
        {"tap Odd#Name", {.kind = Kind::Tap, .name = "Odd#Name"}},
        {"touch 2 down 10 20.5",
         {.kind = Kind::Touch, .finger = 2, .phase = TouchPhase::Began, .to = {10, 20.5f}}},
        {"touch 0 move -5 7", {.kind = Kind::Touch, .phase = TouchPhase::Moved, .to = {-5, 7}}},
        {"touch 9 up 3 4",
         {.kind = Kind::Touch, .finger = 9, .phase = TouchPhase::Ended, .to = {3, 4}}},
        {"drag 1 2 300 400 0.25",
         {.kind = Kind::Drag, .frames = 15, .from = {1, 2}, .to = {300, 400}}},
        {"key Escape", {.kind = Kind::Key, .name = "Escape"}},
        {"hold Fire1 0.2", {.kind = Kind::Hold, .name = "Fire1", .frames = 12}},
        {"type NameInput Ada  Lovelace # not a comment  ",
         {.kind = Kind::Type, .name = "NameInput", .text = "Ada  Lovelace # not a comment"}},
        {"type NameInput", {.kind = Kind::Type, .name = "NameInput"}},
        {"pref set coins int -5",
         {.kind = Kind::PrefSet,
          .name = "coins",
          .text = "-5",
          .prefType = PrefType::Int,
          .number = -5}},
        {"pref set coins int 7   # a comment",
         {.kind = Kind::PrefSet,
          .name = "coins",
          .text = "7",
          .prefType = PrefType::Int,
          .number = 7}},
        {"pref set volume float 0.25",
         {.kind = Kind::PrefSet,
          .name = "volume",
          .text = "0.25",
          .prefType = PrefType::Float,
          .real = 0.25}},
        {"pref set player string two  words # kept",
         {.kind = Kind::PrefSet,
          .name = "player",
          .text = "two  words # kept",
          .prefType = PrefType::String}},
        {"pref set player string", {.kind = Kind::PrefSet, .name = "player"}},
        {"ads complete", {.kind = Kind::Ads, .answer = RewardedAnswer::Complete}},
        {"ads close", {.kind = Kind::Ads, .answer = RewardedAnswer::Close}},
        {"ads fail", {.kind = Kind::Ads, .answer = RewardedAnswer::Fail}},
        {"autoplay on", {.kind = Kind::Autoplay, .on = true}},
        {"autoplay off", {.kind = Kind::Autoplay, .on = false}},
        {"until scene Range", {.kind = Kind::UntilScene, .name = "Range", .frames = 3600}},
        {"until scene Range 2.5", {.kind = Kind::UntilScene, .name = "Range", .frames = 150}},
        {"expect scene Menu", {.kind = Kind::ExpectScene, .name = "Menu"}},
        {"expect pref coins 5", {.kind = Kind::ExpectPref, .name = "coins", .text = "5"}},
        {"expect pref player two  words # kept",
         {.kind = Kind::ExpectPref, .name = "player", .text = "two  words # kept"}},
        {"expect pref coins > 4", {.kind = Kind::ExpectPrefGreater, .name = "coins", .number = 4}},
        {"expect pref coins < -1", {.kind = Kind::ExpectPrefLess, .name = "coins", .number = -1}},
        {"expect pref coins > 4 # at least five",
         {.kind = Kind::ExpectPrefGreater, .name = "coins", .number = 4}},
        {"expect nopref coins", {.kind = Kind::ExpectNoPref, .name = "coins"}},
        {"expect active Panel", {.kind = Kind::ExpectActive, .name = "Panel"}},
        {"expect inactive Panel # closed", {.kind = Kind::ExpectInactive, .name = "Panel"}},
        {"expect text Title Engine  test # scene",
         {.kind = Kind::ExpectText, .name = "Title", .text = "Engine  test # scene"}},
        {"expect text Title", {.kind = Kind::ExpectText, .name = "Title"}},
        {"expect text Ammo \" 0\"", {.kind = Kind::ExpectText, .name = "Ammo", .text = " 0"}},
        {"expect text Quote \"", {.kind = Kind::ExpectText, .name = "Quote", .text = "\""}},
        {"\t wait 1   # indented, with a comment", {.kind = Kind::Wait, .frames = 60}},
        {"wait 1\r", {.kind = Kind::Wait, .frames = 60}},
        {"expect text Title Windows line\r",
         {.kind = Kind::ExpectText, .name = "Title", .text = "Windows line"}},
    };
    for (const auto& c : cases) {
        // Failures are raised inside parseOne and expectSame, so without the trace they would not
        // tell which row they belong to.
        SCOPED_TRACE(c.line);
        expectSame(parseOne(c.line), c.expected);
    }
}

TEST(ScriptParse, KeepsLineNumbersSourcesAndTheStartScene) {
    const std::string text =
        "# A comment line\n"
        "start TestScene   # where it begins\n"
        "\n"
        "   # an indented comment\n"
        "tap Play # go\n"
        "#tap Hidden\n"
        "expect text Title  Hello # world  \n";
    std::string error;
    const auto script = engine::parseScript(text, "dir/flow.txt", error);
    // The optional is dereferenced from here on, so a failed parse has to end the test.
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->file, "dir/flow.txt");
    EXPECT_EQ(script->startScene, "TestScene");
    // The start line goes into startScene and not into the list, and "#tap Hidden" is a comment
    // although no blank follows its #.
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 5);
    // source is the line without its comment and outer blanks. In the expect line the # belongs to
    // the text and stays, and so do the two blanks after Title, which are missing only from text.
    EXPECT_EQ(script->commands[0].source, "tap Play");
    EXPECT_EQ(script->commands[1].line, 7);
    EXPECT_EQ(script->commands[1].source, "expect text Title  Hello # world");
    EXPECT_EQ(script->commands[1].text, "Hello # world");

    // Without a start line startScene holds no value, which is different from an empty name. An
    // empty script is valid and has no commands.
    const auto noStart = engine::parseScript("wait 1\n", "f.txt", error);
    ASSERT_TRUE(noStart);
    EXPECT_FALSE(noStart->startScene.has_value());
    const auto empty = engine::parseScript("", "f.txt", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->commands.empty());
}

// The place of a pref set relative to start decides its list: levels and sound come before it and
// land in setup, coins comes after it and lands in commands with the wait.
TEST(ScriptParse, PrefSetLinesBeforeStartSetUpTheStoreTheFirstSceneReads) {
    std::string error;
    const auto script = engine::parseScript(
        "# five levels open\npref set levels int 5\npref set sound string Off\n"
        "start LevelSelection_New\npref set coins int 9\nwait 1\n",
        "setup.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->startScene, "LevelSelection_New");
    ASSERT_EQ(script->setup.size(), 2u);
    EXPECT_EQ(script->setup[0].name, "levels");
    EXPECT_EQ(script->setup[0].number, 5);
    EXPECT_EQ(script->setup[1].text, "Off");
    ASSERT_EQ(script->commands.size(), 2u);  // after start, a pref set is a command like any
    EXPECT_EQ(script->commands[0].name, "coins");

    // Without a start there is nothing to set up before: the lines run after the first scene.
    const auto noStart = engine::parseScript("pref set levels int 5\nwait 1\n", "f.txt", error);
    ASSERT_TRUE(noStart) << error;
    EXPECT_TRUE(noStart->setup.empty());
    EXPECT_EQ(noStart->commands.size(), 2u);
}

TEST(ScriptParse, RejectsBadLinesNamingTheFileLineAndTheProblem) {
    // A number must use up its whole word and fit its range: 1s, 2px, nan and inf are refused, and
    // so is 3000000000, which is above the 32-bit limit of 2147483647. A minus sign is refused for
    // seconds and frames, though coordinates and int preferences accept it.
    const struct {
        const char* text;
        int line;
        // A part of the message is enough, so a row may leave out the quoted value or the tail of
        // a long usage line.
        const char* message;
    } cases[] = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"# fine\n\nwait 1\nfly away", 4, "unknown command 'fly'"},
        {"start", 1, "usage: start SCENE"},
        {"wait 1\nstart TestScene", 2, "start must come first"},
        {"start A\nstart B", 2, "start must come first"},
        {"pref set a int 1\nwait 1\nstart A", 3, "start must come first"},
        {"expect volume loud", 1, "expected a volume from 0 to 1, got 'loud'"},
        {"expect volume 1.5", 1, "expected a volume from 0 to 1, got '1.5'"},
        {"wait", 1, "usage: wait SECONDS"},
        {"wait 1 2", 1, "usage: wait SECONDS"},
        {"wait soon", 1, "expected a number of seconds, got 'soon'"},
        {"wait -1", 1, "expected a number of seconds, got '-1'"},
        {"wait nan", 1, "expected a number of seconds, got 'nan'"},
        {"wait inf", 1, "expected a number of seconds, got 'inf'"},
        {"wait 1s", 1, "expected a number of seconds, got '1s'"},
        {"frames 1.5", 1, "expected a number of frames, got '1.5'"},
        {"frames -2", 1, "expected a number of frames, got '-2'"},
        {"frames 99999999999", 1, "expected a number of frames"},
        {"tap", 1, "usage: tap NAME"},
        {"tap Two Words", 1, "usage: tap NAME"},
        {"touch 0 down 1", 1, "usage: touch FINGER down|move|up X Y"},
        {"touch 10 down 1 2", 1, "expected a finger 0 to 9, got '10'"},
        {"touch one down 1 2", 1, "expected a finger 0 to 9, got 'one'"},
        {"touch 0 press 1 2", 1, "expected down, move or up, got 'press'"},
        {"touch 0 down x 2", 1, "expected a coordinate, got 'x'"},
        {"touch 0 down 1 2px", 1, "expected a coordinate, got '2px'"},
        {"drag 1 2 3 4", 1, "usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 slow", 1, "expected a number of seconds, got 'slow'"},
        {"key", 1, "usage: key NAME"},
        {"hold Fire1", 1, "usage: hold BUTTON SECONDS"},
        {"hold Fire1 long", 1, "expected a number of seconds, got 'long'"},
        {"type", 1, "usage: type NAME TEXT"},
        {"pref set coins", 1, "usage: pref set KEY int|float|string VALUE"},
        {"pref get coins int 1", 1, "usage: pref set KEY int|float|string VALUE"},
        {"pref set coins int 1.5", 1, "expected a 32-bit integer, got '1.5'"},
        {"pref set coins int 3000000000", 1, "expected a 32-bit integer, got '3000000000'"},
        {"pref set coins int", 1, "expected a 32-bit integer, got ''"},
        {"pref set volume float loud", 1, "expected a number, got 'loud'"},
        {"pref set flag bool 1", 1, "expected int, float or string, got 'bool'"},
        {"ads", 1, "usage: ads complete|close|fail"},
        {"ads maybe", 1, "expected complete, close or fail, got 'maybe'"},
        {"autoplay yes", 1, "expected on or off, got 'yes'"},
        {"autoplay", 1, "usage: autoplay on|off"},
        {"until Range", 1, "usage: until scene NAME [SECONDS]"},
        {"until scene", 1, "usage: until scene NAME [SECONDS]"},
        {"until scene Range soon", 1, "expected a number of seconds, got 'soon'"},
        {"expect scene", 1, "usage: expect scene|pref|nopref|active|inactive|visible|hidden|text"},
        {"expect colour Title red", 1, "unknown expectation 'colour'"},
        {"expect scene A B", 1, "usage: expect scene NAME"},
        {"expect visible", 1, "usage: expect scene|pref"},
        {"expect hidden A B", 1, "usage: expect hidden NAME"},
        {"expect nopref a b", 1, "usage: expect nopref KEY"},
        {"expect active A B", 1, "usage: expect active NAME"},
        {"expect inactive A B", 1, "usage: expect inactive NAME"},
        {"expect pref coins", 1, "usage: expect pref KEY VALUE"},
        {"expect pref coins > many", 1, "expected an integer bound, got 'many'"},
        {"expect pref coins < 2.5", 1, "expected an integer bound, got '2.5'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop, so the message of one case can't satisfy the checks of the
        // next.
        std::string error;
        const auto script = engine::parseScript(c.text, "bad.txt", error);
        EXPECT_FALSE(script.has_value());
        const std::string where = "bad.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A negative time gives 0 frames, and any other row above zero gives at least 1. The value 1e300
// must stop at the largest int, since converting a double beyond the range of int is undefined in
// C++.
TEST(ScriptParse, FramesForRoundsSecondsToWholeFramesOfTheHeadlessClock) {
    const struct {
        double seconds;
        int frames;
    } cases[] = {
        {-1.0, 0},       {0.0, 0},     {0.001, 1},
        {1.0 / 60.0, 1}, {0.05, 3},    {0.5, 30},
        {1.0, 60},       {60.0, 3600}, {1e300, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(engine::framesFor(c.seconds), c.frames);
    }
}

}  // namespace
