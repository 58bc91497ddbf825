#pragma once
// A headless-run script: one command per line, `#` at the start of a line (or after a space)
// begins a comment. Commands whose last argument is "the rest of the line" (type, expect text,
// expect pref with a string) take it verbatim, comment marks included.
//
//   start SCENE                 begin in SCENE; only `pref set` lines may come before it,
//                               and those are written before SCENE loads
//   wait SECONDS | frames N     advance the clock (1/60 s frames)
//   tap NAME                    press and release on the centre of the topmost visible element
//                               (waiting up to 2.5 s for one to come into view, as a player
//                               waits for a page that builds itself up)
//   touch FINGER down|move|up X Y     screen pixels, origin top left
//   drag X1 Y1 X2 Y2 SECONDS
//   key NAME                    down this frame, up the next
//   hold BUTTON|KEY SECONDS     a virtual button, or else a key by name, held that long
//   type NAME TEXT              into the active text input of that name, as one whole edit
//   keys TEXT                   typed on the keyboard, to whichever field has focus
//   pref set KEY int|float|string VALUE
//   ads complete|close|fail     how rewarded videos answer from now on
//   autoplay on|off
//   until scene NAME [SECONDS]  advance until NAME is the loaded scene (default limit 60 s)
//   expect scene NAME | expect pref KEY VALUE | expect pref KEY > N | expect pref KEY < N
//   expect nopref KEY | expect active NAME | expect inactive NAME | expect text NAME VALUE
//   expect visible NAME | expect hidden NAME   an element a tap could reach (on the screen and
//                               not scaled to nothing), or none of that name
//   expect volume V             the master volume of the sound output, 0 to 1
//   expect adverts interstitial|rewarded N   that many adverts of the kind asked for so far
//                               (a VALUE in double quotes is taken inside them, blanks and all)
//   clock set YYYY-MM-DDTHH:MM[:SS][Z]   the run's test clock to that local (Z: UTC) time
//   clock advance SPAN          move it by a span: 14h, 25h, 24h1m, 90s, -1d
//   focus lost|gained           the game leaves or regains the foreground
//   expect notifications N      notifications asked for since the last cancel
//   expect notification I HOURS [TEXT]  the I-th of them (from 1): its delay (and text)
//   expect quit                 the game asked to close (as from its exit page); nothing runs
//                               after it, and a game that quits before one fails the script

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ads/RewardedAnswer.h"
#include "engine/input/Touch.h"

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Start,
        Wait,
        Frames,
        Tap,
        Touch,
        Drag,
        Key,
        Hold,
        Type,
        Keys,
        PrefSet,
        Ads,
        Autoplay,
        UntilScene,
        ExpectScene,
        ExpectPref,
        ExpectPrefLess,
        ExpectPrefGreater,
        ExpectNoPref,
        ExpectActive,
        ExpectInactive,
        ExpectVisible,
        ExpectHidden,
        ExpectText,
        ExpectVolume,
        ExpectAdverts,
        ClockSet,
        ClockAdvance,
        Focus,
        ExpectNotifications,
        ExpectNotification,
        ExpectQuit
    };
    enum class PrefType { Int, Float, String };

    Kind kind;
    int line = 0;
    std::string source;  // the line as written, for messages
    std::string name;    // scene, element, key, button or preference key
    std::string text;    // text to type or expect, preference value as written
    int frames = 0;      // wait, frames, drag, hold, until (limit)
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 from{0.0f}, to{0.0f};
    PrefType prefType = PrefType::String;
    long long number = 0;  // integer preference values and bounds
    double real = 0.0;     // float preference values, expected volume
    RewardedAnswer answer = RewardedAnswer::Complete;
    bool on = false;
    std::int64_t ticks = 0;  // clock set: 100 ns ticks since 1970 (UTC); clock advance: the span
};

struct Script {
    std::string file;
    std::optional<std::string> startScene;
    // The `pref set` lines before `start`: the store is set up with them before the first scene
    // reads it. Without a `start` they stay in `commands`, run after the first scene is up.
    std::vector<ScriptCommand> setup;
    std::vector<ScriptCommand> commands;
};

// Parses a whole script before anything runs. On an error returns nothing and sets `error` to
// "FILE:LINE: what is wrong".
std::optional<Script> parseScript(const std::string& text, const std::string& file,
                                  std::string& error);

// Frames of the headless clock for `seconds` (at least one for a positive duration).
int framesFor(double seconds);
inline constexpr float kScriptFrameTime = 1.0f / 60.0f;

}  // namespace engine
