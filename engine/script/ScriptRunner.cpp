/*
 * Plays a parsed script against a world and reports the first command that does not hold. setUp
 * writes the preferences placed before the start line, check refuses a script that needs an
 * autoplay service the world lacks, and run takes the remaining commands in order, passing each to
 * execute. Commands act by feeding Input, by changing services or preferences, or by calling step,
 * which advances the world in fixed frames. Expectations read that same state as it stands. Frames
 * run only through step, so a command that does not call it leaves its effects for a later one to
 * play out.
 */
#include "engine/script/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <variant>

#include "engine/ads/HouseAds.h"
#include "engine/ads/RewardedAnswer.h"
#include "engine/audio/Audio.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/notify/Notifications.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/AutoplayControl.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using Kind = ScriptCommand::Kind;
using StoredPref = std::variant<std::monostate, int, float, std::string>;

// What a key holds. The store has no type query, but a get answers its default exactly when the
// key does not hold that type, so two different defaults tell.
StoredPref storedPref(const Prefs& prefs, const std::string& key) {
    if (!prefs.hasKey(key)) return {};
    // For a stored 7 both calls give 7. For a stored string they give 0 and 1, so the test fails
    // and the next type is tried.
    if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) return prefs.getInt(key);
    if (prefs.getFloat(key, 0.0f) == prefs.getFloat(key, 1.0f)) return prefs.getFloat(key);
    if (prefs.getString(key, "") == prefs.getString(key, "x")) return prefs.getString(key);
    return {};
}

// Used in failure messages. The type is named along with the value, since an int 1 and a float 1
// would otherwise read the same.
std::string describe(const StoredPref& v) {
    if (std::holds_alternative<int>(v)) return "int " + std::to_string(std::get<int>(v));
    // A stream prints 0.5 as `0.5`, where std::to_string would give `0.500000`.
    if (std::holds_alternative<float>(v)) {
        std::ostringstream s;
        s << "float " << std::get<float>(v);
        return s.str();
    }
    if (std::holds_alternative<std::string>(v))
        return "string \"" + std::get<std::string>(v) + "\"";
    return "no such key";
}

// The objects of a name in the live scene, active or not.
std::vector<GameObject*> objectsNamed(const World& world, const std::string& name) {
    // Names need not be unique, so callers receive the whole list and choose. It is a snapshot of
    // pointers that own nothing; collect it afresh after stepping the world.
    std::vector<GameObject*> out;
    world.forEachObject([&](GameObject& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

// How long a tap waits for its element to come into view: longer than any page entrance.
constexpr int kTapPatienceFrames = 150;  // 2.5 s of 1/60 s frames

// Picks the lowest id with no touch on it, so a tap or drag does not take over a finger that an
// earlier touch line still holds down. With all ten in use it answers 0.
int freeFinger(const Input& input) {
    for (int f = 0; f < 10; ++f) {
        if (input.touchById(f) == nullptr) return f;
    }
    return 0;
}

}  // namespace

// Only references are kept, so the world, the scene manager and the preferences must outlive the
// runner.
ScriptRunner::ScriptRunner(World& world, SceneManager& scenes, Prefs& prefs)
    : world_(world), scenes_(scenes), prefs_(prefs) {}

// Call this before run, because the Autoplay case in execute fetches the service without a test of
// its own. Searching commands is enough: parseScript lets nothing but pref lines into setup.
bool ScriptRunner::check(const Script& script, std::string& error) const {
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == Kind::Autoplay && world_.services().find<AutoplayControl>() == nullptr) {
            error = script.file + ":" + std::to_string(c.line) +
                    ": autoplay: this build has no autoplay bot";
            return false;
        }
    }
    return true;
}

void ScriptRunner::step(int frames) {
    // A game that asked to close gets no more frames, as in the window.
    for (int i = 0; i < frames && !world_.quitRequested(); ++i)
        world_.step(kScriptFrameTime);
}

void ScriptRunner::setUp(const Script& script) {
    for (const ScriptCommand& c : script.setup) {
        std::string unused;
        // execute calls Input::of(world_) before it looks at the kind, so the world must be ready
        // for that call even though these lines touch only preferences.
        execute(c, unused);  // a pref set cannot fail
    }
}

// Returns 0 when the script held and 1 at the first command that did not, in the manner of a
// process exit code. Commands after a failure are not tried.
int ScriptRunner::run(const Script& script, std::ostream& err) {
    for (const ScriptCommand& c : script.commands) {
        std::string failure;
        bool held = false;
        // `expect quit` is the one command that still has a meaning once the game has asked to
        // close, so it alone gets through to execute.
        if (world_.quitRequested() && c.kind != Kind::ExpectQuit) {
            failure = "the game had already quit";
        } else {
            held = execute(c, failure);
        }
        if (!held) {
            err << script.file << ":" << c.line << ": " << c.source << ": " << failure << "\n";
            return 1;
        }
        if (c.kind == Kind::ExpectQuit) return 0;  // nothing runs after the game has gone
    }
    return 0;
}

// Carries out one command. True means it was done or its expectation held; on false, failure
// carries the reason, to which run adds the file, line and source text.
bool ScriptRunner::execute(const ScriptCommand& c, std::string& failure) {
    Input& input = Input::of(world_);
    switch (c.kind) {
        case Kind::Start:
            return true;  // handled before the run
        case Kind::Wait:
        case Kind::Frames:
            // A quit partway cuts the wait short but still counts as done, so that `expect quit`
            // can follow. If 600 frames are asked for and the game quits in the 200th, the other
            // 400 are dropped.
            step(c.frames);
            return true;
        case Kind::Tap: {
            UiSystem* ui = UiSystem::find(world_);
            // An element visible at this first look is pressed at once, even if it is moving. The
            // wait below is only for one that cannot be found yet.
            GameObject* element = ui ? ui->findVisibleElement(c.name) : nullptr;
            // As a player waits for a button that is still sliding or growing in: until it is
            // there and its middle has come to rest (a pulse that grows and shrinks about its
            // middle is at rest).
            if (element == nullptr && ui != nullptr) {
                // (-1, -1) marks an element not seen. At rest means the same middle after two
                // steps in a row: heights of 300, 320, 320 end the wait at the third. If the
                // element vanishes in between, the mark returns and the comparison starts over.
                glm::vec2 last{-1.0f};
                for (int waited = 0; waited < kTapPatienceFrames; ++waited) {
                    step();
                    GameObject* seen = ui->findVisibleElement(c.name);
                    const glm::vec2 middle =
                        seen ? ui->screenRectOf(*seen).center() : glm::vec2{-1.0f};
                    if (seen != nullptr && middle == last) {
                        element = seen;
                        break;
                    }
                    last = middle;
                }
                // When patience runs out, an element that is visible but has not come to rest is
                // accepted after all.
                if (element == nullptr) element = ui->findVisibleElement(c.name);
            }
            // This also covers a world without a UiSystem: element can only be set when ui is, so
            // the code past this test uses ui without asking again.
            if (element == nullptr) {
                // Counted only to tell a wrong name from an element that exists but cannot be
                // reached.
                const auto all = objectsNamed(world_, c.name);
                failure = all.empty() ? "no object of that name"
                                      : "no visible, active element of that name (" +
                                            std::to_string(all.size()) + " hidden or inactive)";
                return false;
            }
            // The middle of what is on the screen, so a half slid-in panel is pressed where
            // a player could press it.
            const glm::vec2 centre =
                UiSystem::visiblePart(ui->screenRectOf(*element), ui->screenSize()).center();
            // The clipping above matters for a panel spanning x from -100 to 100: its own middle
            // is 0, on the edge, while its visible part, 0 to 100, is pressed at 50.
            const int finger = freeFinger(input);
            input.feedTouch(finger, TouchPhase::Began, centre);
            step();
            // An element still sliding or growing in has moved on: the finger lifts where it
            // now is, so the press stays a click on it.
            const UiRect now = UiSystem::visiblePart(ui->screenRectOf(*element), ui->screenSize());
            // If nothing of the element is left on the screen there is no visible middle to use,
            // so the finger lifts where it went down.
            input.feedTouch(finger, TouchPhase::Ended, now.empty() ? centre : now.center());
            step();
            return true;
        }
        case Kind::Touch:
            // Feeds a single phase. A script that puts a finger down must lift it with a later
            // touch line, and the commands between the two run with it held.
            input.feedTouch(c.finger, c.phase, c.to);
            step();
            return true;
        case Kind::Drag: {
            const int finger = freeFinger(input);
            input.feedTouch(finger, TouchPhase::Began, c.from);
            step();
            // A drag of 0 seconds still makes one move, and the division below cannot have a zero
            // divisor.
            const int frames = std::max(1, c.frames);
            for (int i = 1; i <= frames; ++i) {
                // t runs from 1/frames up to 1, so the last move reaches c.to before the finger
                // lifts there. Going from x = 100 to x = 300 in 0.1 s takes 6 frames; the third
                // has t = 0.5 and x = 200.
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                input.feedTouch(finger, TouchPhase::Moved, c.from + (c.to - c.from) * t);
                step();
            }
            input.feedTouch(finger, TouchPhase::Ended, c.to);
            step();
            return true;
        }
        case Kind::Key:
            // Both events are fed before any frame runs, and the two frames that follow are the
            // down frame and the up frame of the script format. Hold differs in that it steps
            // between press and release.
            input.feedKey(c.name, true);
            input.feedKey(c.name, false);
            step(2);
            return true;
        case Kind::Hold:
            // A virtual button, or else a key by name (W walks through the "Vertical" axis).
            if (input.buttonMap().findButton(c.name) != nullptr) {
                input.feedButton(c.name, true);
                // Zero seconds still holds the button for one frame; with no frame between press
                // and release there would be no time in which it is held.
                step(std::max(1, c.frames));
                input.feedButton(c.name, false);
            } else {
                input.feedKey(c.name, true);
                step(std::max(1, c.frames));
                input.feedKey(c.name, false);
            }
            // Lets the world run on with the release before the next command looks at the result.
            step();
            return true;
        case Kind::Type: {
            // objectsNamed also returns inactive objects and ones without an input, so the loop
            // passes over them and takes the first field a player could edit.
            for (GameObject* o : objectsNamed(world_, c.name)) {
                auto* field = o->getComponent<TextInput>();
                if (field != nullptr && field->isActiveAndEnabled() && field->interactable) {
                    // No frame is run after the edit. Follow it with a wait or frames line if the
                    // game needs one to react.
                    field->submit(c.text);
                    return true;
                }
            }
            failure = "no active text input of that name";
            return false;
        }
        case Kind::Keys:
            input.feedText(c.text);
            step();
            return true;
        case Kind::PrefSet:
            switch (c.prefType) {
                case ScriptCommand::PrefType::Int:
                    // The parser has already held number to the range of int, so this cast keeps
                    // the value.
                    prefs_.setInt(c.name, static_cast<int>(c.number));
                    break;
                case ScriptCommand::PrefType::Float:
                    prefs_.setFloat(c.name, static_cast<float>(c.real));
                    break;
                case ScriptCommand::PrefType::String:
                    prefs_.setString(c.name, c.text);
                    break;
            }
            return true;
        case Kind::Ads: {
            // The first ads line creates the service and later ones find it again and change the
            // answer, which stays in force until the next such line.
            auto* answers = world_.services().find<HeadlessAdAnswers>();
            if (answers == nullptr) {
                answers = &world_.services().provide(std::make_unique<HeadlessAdAnswers>());
            }
            answers->rewarded = c.answer;
            return true;
        }
        case Kind::Autoplay:
            // Relies on check having found the service before the run.
            world_.services().get<AutoplayControl>().setAutoplay(c.on);
            return true;
        case Kind::UntilScene:
            // The scene is tested before each step, so no frame runs if it is already loaded, and
            // a limit of 0 is a plain check. Once the game has quit, step does nothing and the
            // loop just counts out.
            for (int i = 0; i < c.frames && scenes_.activeScene() != c.name; ++i)
                step();
            if (scenes_.activeScene() == c.name) return true;
            failure = "not loaded in time; the scene is \"" + scenes_.activeScene() + "\"";
            return false;
        case Kind::ExpectScene:
            if (scenes_.activeScene() == c.name) return true;
            failure = "the scene is \"" + scenes_.activeScene() + "\"";
            return false;
        case Kind::ExpectPref:
        case Kind::ExpectPrefGreater:
        case Kind::ExpectPrefLess:
            return expectPref(c, failure);
        case Kind::ExpectNoPref:
            if (!prefs_.hasKey(c.name)) return true;
            failure = "found " + describe(storedPref(prefs_, c.name));
            return false;
        case Kind::ExpectActive:
        case Kind::ExpectInactive: {
            const auto all = objectsNamed(world_, c.name);
            // `expect active` needs one active object of the name; `expect inactive` needs at
            // least one object and none of them active. With two of a name and one active, the
            // first holds and the second fails with \"1 of 2\". A name nobody has fails both.
            std::size_t active = 0;
            for (const GameObject* o : all)
                if (o->activeInHierarchy()) ++active;
            if (c.kind == Kind::ExpectActive && active > 0) return true;
            if (c.kind == Kind::ExpectInactive && !all.empty() && active == 0) return true;
            failure = all.empty() ? "no object of that name"
                                  : std::to_string(active) + " of " + std::to_string(all.size()) +
                                        " objects of that name active";
            return false;
        }
        case Kind::ExpectVisible:
        case Kind::ExpectHidden: {
            const UiSystem* ui = UiSystem::find(world_);
            // Looks once, without the patience of a tap, so put a wait before it if the element is
            // still arriving. Without a UiSystem nothing is visible, and a name that does not
            // exist counts as hidden, unlike `expect inactive`.
            const bool visible = ui != nullptr && ui->findVisibleElement(c.name) != nullptr;
            if (visible == (c.kind == Kind::ExpectVisible)) return true;
            failure = visible ? "one of that name is on the screen"
                              : "none of that name is on the screen";
            return false;
        }
        case Kind::ExpectText: {
            const auto all = objectsNamed(world_, c.name);
            // The text shown: prefer an active object's, as several screens reuse names.
            const GameObject* shown = nullptr;
            for (const GameObject* o : all) {
                if (o->getComponent<Text>() == nullptr && o->getComponent<TextInput>() == nullptr)
                    continue;
                // The first object found stands until an active one replaces it, and an active one
                // is never replaced. The result is the first active object with text, or failing
                // that the first inactive one.
                if (shown == nullptr || (!shown->activeInHierarchy() && o->activeInHierarchy()))
                    shown = o;
            }
            if (shown == nullptr) {
                failure = all.empty() ? "no object of that name" : "the object has no text";
                return false;
            }
            // If the object has both components, the content of the input is what counts.
            const std::string actual = shown->getComponent<TextInput>()
                                           ? shown->getComponent<TextInput>()->text
                                           : shown->getComponent<Text>()->text;
            if (actual == c.text) return true;
            failure = "the text is \"" + actual + "\"";
            return false;
        }
        case Kind::ExpectVolume: {
            // A run without sound fails the expectation, even `expect volume 0`, rather than
            // passing as silent.
            const Audio* audio = Audio::find(world_);
            if (audio == nullptr) {
                failure = "this run has no sound output";
                return false;
            }
            // Volumes are set from a few exact values (0, 1); a float's rounding is no change.
            if (std::abs(audio->masterVolume() - c.real) <= 1e-4) return true;
            failure = "the master volume is " + std::to_string(audio->masterVolume());
            return false;
        }
        case Kind::ExpectAdverts: {
            // dynamic_cast of a null pointer is null, so the one test below covers both a world
            // without adverts and one whose adverts are of another class, which has no count to
            // offer.
            const auto* ads = dynamic_cast<const HouseAds*>(Ads::find(world_));
            if (ads == nullptr) {
                failure = "this run has no house adverts";
                return false;
            }
            // The parser lets only two names through, so the other one must be rewarded.
            const AdKind kind = c.name == "interstitial" ? AdKind::Interstitial : AdKind::Rewarded;
            const auto asked = static_cast<long long>(ads->requested(kind));
            if (asked == c.number) return true;
            failure = std::to_string(asked) + " " + c.name + " adverts were asked for";
            return false;
        }
        case Kind::ClockSet:
        case Kind::ClockAdvance: {
            Clock* clock = Clock::find(world_);
            // Both clock commands need the test clock; on another source they fail without
            // changing the time.
            if (clock == nullptr || clock->source() != ClockSource::Test) {
                failure = "this run keeps the system's time; only a test clock can be moved";
                return false;
            }
            // set takes ticks as a moment counted from the epoch, advance as a distance from the
            // present setting, where a negative span goes back. Neither runs a frame.
            if (c.kind == Kind::ClockSet)
                clock->set(Instant(Ticks(c.ticks)));
            else
                clock->advance(Ticks(c.ticks));
            return true;
        }
        case Kind::ExpectQuit:
            // run ends the script with success after this holds, whatever commands follow.
            if (world_.quitRequested()) return true;
            failure = "the game has not quit";
            return false;
        case Kind::Focus:
            world_.setFocus(c.on);
            // Gives the game a chance to react to the change before the next command.
            step();
            return true;
        case Kind::ExpectNotifications:
        case Kind::ExpectNotification: {
            Notifications* notifications = Notifications::find(world_);
            if (notifications == nullptr) {
                failure = "this run has no notification service";
                return false;
            }
            // For the count and for a single position alike, this is the list the service holds
            // now.
            const auto& sent = notifications->sent();
            if (c.kind == Kind::ExpectNotifications) {
                if (static_cast<long long>(sent.size()) == c.number) return true;
                failure = std::to_string(sent.size()) + " asked for";
                return false;
            }
            // The parser guarantees a position of at least 1, so the cast here and the subtraction
            // below cannot wrap. With 2 entries, position 2 reads index 1 and position 3 fails.
            if (static_cast<std::size_t>(c.number) > sent.size()) {
                failure = "only " + std::to_string(sent.size()) + " asked for";
                return false;
            }
            const LocalNotification& n = sent[static_cast<std::size_t>(c.number - 1)];
            // Converted to fractional hours, so a delay of 90 minutes is 1.5. The tolerance of
            // 1e-6 h below is 3.6 ms, enough to absorb decimal rounding in the script.
            const double hours = std::chrono::duration<double, std::ratio<3600>>(n.delay).count();
            if (std::abs(hours - c.real) <= 1e-6 && (c.text.empty() || n.text == c.text))
                return true;
            std::ostringstream found;
            found << "found " << hours << " h, \"" << n.text << "\"";
            failure = found.str();
            return false;
        }
    }
    // Each case above returns, so this is reached only by a kind outside the enum.
    return false;
}

// Handles the three preference expectations: the bounds accept only a stored int, while the plain
// form compares by whatever type the key holds, as its line names none.
bool ScriptRunner::expectPref(const ScriptCommand& c, std::string& failure) const {
    const StoredPref stored = storedPref(prefs_, c.name);
    if (c.kind != Kind::ExpectPref) {
        // A float is turned away as well, even one with a whole value, and so is a missing key.
        if (!std::holds_alternative<int>(stored)) {
            failure = "expected an integer, found " + describe(stored);
            return false;
        }
        // Widened to long long because the parser does not limit a bound to 32 bits: `<
        // 3000000000` is compared correctly and holds for any stored int.
        const long long v = std::get<int>(stored);
        const bool ok = c.kind == Kind::ExpectPrefGreater ? v > c.number : v < c.number;
        if (!ok) failure = "found " + describe(stored);
        return ok;
    }
    bool ok = false;
    if (std::holds_alternative<int>(stored)) {
        // Compared as text, so the script must write the number in its plain form: `5` matches a
        // stored 5, `05` does not.
        ok = c.text == std::to_string(std::get<int>(stored));
    } else if (std::holds_alternative<float>(stored)) {
        char* end = nullptr;
        const double want = std::strtod(c.text.c_str(), &end);
        const double have = std::get<float>(stored);
        // The text must be a number to its last character. The tolerance grows with the value
        // because a float's rounding does: 100000.1 is stored as 100000.1015625, off by about
        // 0.0016, which a fixed 1e-6 would refuse but the scaled 0.1 accepts. Below 1 it stays at
        // 1e-6.
        ok = !c.text.empty() && end == c.text.c_str() + c.text.size() &&
             std::abs(want - have) <= 1e-6 * std::max(1.0, std::abs(want));
    } else if (std::holds_alternative<std::string>(stored)) {
        ok = c.text == std::get<std::string>(stored);
    }
    // A missing key leaves ok false through all three tests and is described as \"no such key\".
    if (!ok) failure = "found " + describe(stored);
    return ok;
}

}  // namespace engine
