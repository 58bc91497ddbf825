/*
 * Turns script text into a list of commands, one per line, and rejects the whole script at the
 * first bad line. parseScript reads a line, splits it into words, decides whether its '#'s are
 * text or a comment, and hands the words to Parser::parseLine, which fills one ScriptCommand by
 * its verb. Times in seconds become frame counts through framesFor on the way. The words are views
 * into the line being read, so whatever a command keeps is copied into it before the next line
 * replaces that buffer.
 */
#include "engine/script/Script.h"

#include "engine/clock/LocalTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

using Kind = ScriptCommand::Kind;

// A line split into words, remembering where each word starts so "the rest of the line" can be
// taken verbatim.
struct Words {
    // Views into the text given to split, not copies, so they hold only while that text stands
    // unchanged. words and starts run in step: words[i] begins at line[starts[i]].
    std::vector<std::string_view> words;
    std::vector<std::size_t> starts;
    std::string_view line;

    std::size_t size() const { return words.size(); }
    // Unchecked, so callers test size() first.
    std::string_view operator[](std::size_t i) const { return words[i]; }
    // Everything from word `i` to the end of the line, trailing spaces removed.
    std::string_view restFrom(std::size_t i) const {
        // Past the last word the answer is empty rather than an error, which is how an omitted
        // last argument, such as the text in `type NAME`, becomes an empty string.
        if (i >= words.size()) return {};
        // Cut from the line itself, not joined from the words, so runs of blanks between words
        // survive as written.
        std::string_view rest = line.substr(starts[i]);
        while (!rest.empty() &&
               (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) {
            rest.remove_suffix(1);
        }
        return rest;
    }
};

// Carriage return counts as a blank because getline removes only the newline, so files with CRLF
// line ends split the same way. An empty or blank line gives no words.
Words split(std::string_view line) {
    Words w;
    w.line = line;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // Trailing blanks bring the scan to the end with no word begun; without this exit an empty
        // word would be added.
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        w.words.push_back(line.substr(start, i - start));
        w.starts.push_back(start);
    }
    return w;
}

// Drops a comment: '#' at the start of the line or after a space.
std::string_view stripComment(std::string_view line) {
    // A '#' inside a word is kept: `tap Item#2 # note` is cut at the second mark, leaving `tap
    // Item#2 `.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The whole word must be a decimal integer. from_chars takes a minus sign but no plus sign or
// leading blank, and stops at the first other character: `12x` fails because p is not at the end,
// while an empty word or a value too big for long long fails through ec.
bool parseInt(std::string_view s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The number must fill the whole word, so `1.5s` is refused, and isfinite turns away inf, nan and
// overflows such as 1e999. strtod needs a terminating zero, which a view into a line does not
// have, hence the copy.
bool parseReal(std::string_view s, double& out) {
    // from_chars for doubles is not in every standard library we build with; strtod is.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Parses single lines on behalf of one script file. It holds the caller's error string by
// reference, so that string must outlive the parser.
class Parser {
public:
    Parser(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

    // Returns false so that a caller can report the error and give up in one statement.
    bool fail(int line, const std::string& what) {
        error_ = file_ + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    // Zero is allowed and gives 0 frames. Negative numbers are refused here because framesFor
    // would quietly turn them into 0. On failure frames is left as it was.
    bool seconds(int line, std::string_view word, int& frames) {
        double s = 0.0;
        if (!parseReal(word, s) || s < 0.0) {
            return fail(line, "expected a number of seconds, got '" + std::string(word) + "'");
        }
        frames = framesFor(s);
        return true;
    }

    // Negative coordinates pass, as do ones beyond the screen, whose size plays no part in
    // parsing.
    bool coordinate(int line, std::string_view word, float& out) {
        double v = 0.0;
        if (!parseReal(word, v)) {
            return fail(line, "expected a coordinate, got '" + std::string(word) + "'");
        }
        out = static_cast<float>(v);
        return true;
    }

    // The expected number includes the verb, so `tap NAME` counts as 2. Call it before reading the
    // arguments.
    bool count(int line, const Words& w, std::size_t expected, const char* usage) {
        if (w.size() != expected) return fail(line, std::string("usage: ") + usage);
        return true;
    }

    bool parseLine(int line, const Words& w, ScriptCommand& c);

private:
    std::string file_;
    std::string& error_;
};

// Needs at least one word, as w[0] is read without a test. The verb picks the kind, and each
// branch checks the number of words before it touches its arguments. On false the error is set and
// c may be half filled, so the caller must drop it.
bool Parser::parseLine(int line, const Words& w, ScriptCommand& c) {
    const std::string_view verb = w[0];
    if (verb == "start") {
        c.kind = Kind::Start;
        if (!count(line, w, 2, "start SCENE")) return false;
        c.name = w[1];
    } else if (verb == "wait") {
        c.kind = Kind::Wait;
        // The order matters: seconds may read w[1] only after count has shown that it exists.
        if (!count(line, w, 2, "wait SECONDS") || !seconds(line, w[1], c.frames)) return false;
    } else if (verb == "frames") {
        c.kind = Kind::Frames;
        long long n = 0;
        if (!count(line, w, 2, "frames N")) return false;
        // The range is checked while the value is still a long long, so the cast below loses
        // nothing: 3000000000 is refused instead of being squeezed into an int.
        if (!parseInt(w[1], n) || n < 0 || n > std::numeric_limits<int>::max()) {
            return fail(line, "expected a number of frames, got '" + std::string(w[1]) + "'");
        }
        c.frames = static_cast<int>(n);
    } else if (verb == "tap") {
        c.kind = Kind::Tap;
        if (!count(line, w, 2, "tap NAME")) return false;
        c.name = w[1];
    } else if (verb == "touch") {
        c.kind = Kind::Touch;
        if (!count(line, w, 5, "touch FINGER down|move|up X Y")) return false;
        long long finger = 0;
        // The same ten ids that the runner's freeFinger searches when it needs a finger for a tap
        // or a drag.
        if (!parseInt(w[1], finger) || finger < 0 || finger > 9) {
            return fail(line, "expected a finger 0 to 9, got '" + std::string(w[1]) + "'");
        }
        c.finger = static_cast<int>(finger);
        if (w[2] == "down")
            c.phase = TouchPhase::Began;
        else if (w[2] == "move")
            c.phase = TouchPhase::Moved;
        else if (w[2] == "up")
            c.phase = TouchPhase::Ended;
        else
            return fail(line, "expected down, move or up, got '" + std::string(w[2]) + "'");
        if (!coordinate(line, w[3], c.to.x) || !coordinate(line, w[4], c.to.y)) return false;
    } else if (verb == "drag") {
        c.kind = Kind::Drag;
        if (!count(line, w, 6, "drag X1 Y1 X2 Y2 SECONDS")) return false;
        if (!coordinate(line, w[1], c.from.x) || !coordinate(line, w[2], c.from.y) ||
            !coordinate(line, w[3], c.to.x) || !coordinate(line, w[4], c.to.y) ||
            !seconds(line, w[5], c.frames)) {
            return false;
        }
    } else if (verb == "key") {
        c.kind = Kind::Key;
        if (!count(line, w, 2, "key NAME")) return false;
        c.name = w[1];
    } else if (verb == "hold") {
        c.kind = Kind::Hold;
        if (!count(line, w, 3, "hold BUTTON SECONDS") || !seconds(line, w[2], c.frames)) {
            return false;
        }
        c.name = w[1];
    } else if (verb == "type") {
        c.kind = Kind::Type;
        // Only the name is required; without a text the edit is an empty one.
        if (w.size() < 2) return fail(line, "usage: type NAME TEXT");
        c.name = w[1];
        c.text = w.restFrom(2);
    } else if (verb == "keys") {
        c.kind = Kind::Keys;
        if (w.size() < 2) return fail(line, "usage: keys TEXT");
        c.text = w.restFrom(1);
    } else if (verb == "pref") {
        c.kind = Kind::PrefSet;
        // Four words are enough, so a string value may be left out and is then empty. With int or
        // float the same line fails below, since an empty word is no number.
        if (w.size() < 4 || w[1] != "set")
            return fail(line, "usage: pref set KEY int|float|string VALUE");
        c.name = w[2];
        const std::string_view value = w.restFrom(4);
        c.text = value;
        if (w[3] == "int") {
            c.prefType = ScriptCommand::PrefType::Int;
            // Held to the range of int because the runner casts number to int when it writes the
            // preference.
            if (!parseInt(value, c.number) || c.number < std::numeric_limits<int>::min() ||
                c.number > std::numeric_limits<int>::max()) {
                return fail(line, "expected a 32-bit integer, got '" + std::string(value) + "'");
            }
        } else if (w[3] == "float") {
            c.prefType = ScriptCommand::PrefType::Float;
            if (!parseReal(value, c.real)) {
                return fail(line, "expected a number, got '" + std::string(value) + "'");
            }
        } else if (w[3] == "string") {
            c.prefType = ScriptCommand::PrefType::String;
        } else {
            return fail(line, "expected int, float or string, got '" + std::string(w[3]) + "'");
        }
    } else if (verb == "ads") {
        c.kind = Kind::Ads;
        if (!count(line, w, 2, "ads complete|close|fail")) return false;
        if (w[1] == "complete")
            c.answer = RewardedAnswer::Complete;
        else if (w[1] == "close")
            c.answer = RewardedAnswer::Close;
        else if (w[1] == "fail")
            c.answer = RewardedAnswer::Fail;
        else
            return fail(line, "expected complete, close or fail, got '" + std::string(w[1]) + "'");
    } else if (verb == "autoplay") {
        c.kind = Kind::Autoplay;
        if (!count(line, w, 2, "autoplay on|off")) return false;
        if (w[1] != "on" && w[1] != "off") {
            return fail(line, "expected on or off, got '" + std::string(w[1]) + "'");
        }
        c.on = w[1] == "on";
    } else if (verb == "until") {
        c.kind = Kind::UntilScene;
        if ((w.size() != 3 && w.size() != 4) || w[1] != "scene") {
            return fail(line, "usage: until scene NAME [SECONDS]");
        }
        c.name = w[2];
        // The default goes in first and a fourth word overwrites it: 60 seconds are 3600 frames,
        // while `until scene Menu 5` leaves 300.
        c.frames = framesFor(60.0);
        if (w.size() == 4 && !seconds(line, w[3], c.frames)) return false;
    } else if (verb == "clock") {
        if (w.size() != 3 || (w[1] != "set" && w[1] != "advance"))
            return fail(line, "usage: clock set YYYY-MM-DDTHH:MM[:SS][Z] | clock advance SPAN");
        if (w[1] == "set") {
            c.kind = Kind::ClockSet;
            const auto instant = parseDateTime(w[2]);
            if (!instant) {
                return fail(line, "expected a local date and time such as 2027-03-01T20:00, got '" +
                                      std::string(w[2]) + "'");
            }
            // Both clock forms store a bare tick count: here the distance from the epoch, for
            // advance the length of the span, which may be negative. Only the kind tells the
            // runner which one it has.
            c.ticks = instant->time_since_epoch().count();
        } else {
            c.kind = Kind::ClockAdvance;
            const auto span = parseSpan(w[2]);
            if (!span) {
                return fail(line, "expected a span such as 14h, 24h1m or -1d, got '" +
                                      std::string(w[2]) + "'");
            }
            c.ticks = span->count();
        }
    } else if (verb == "focus") {
        c.kind = Kind::Focus;
        if (!count(line, w, 2, "focus lost|gained")) return false;
        if (w[1] != "lost" && w[1] != "gained") {
            return fail(line, "expected lost or gained, got '" + std::string(w[1]) + "'");
        }
        c.on = w[1] == "gained";
    } else if (verb == "expect" && w.size() == 2 && w[1] == "quit") {
        // Matched ahead of the general expect branch, which demands at least three words and would
        // refuse this two-word form.
        c.kind = Kind::ExpectQuit;
    } else if (verb == "expect") {
        if (w.size() < 3)
            return fail(line,
                        "usage: expect "
                        "scene|pref|nopref|active|inactive|visible|hidden|text|volume|adverts|"
                        "notifications|notification|quit ...");
        const std::string_view what = w[1];
        // Taken as a name for all expectations, though volume, notifications and notification hold
        // a number in this place and parse w[2] themselves.
        c.name = w[2];
        if (what == "scene") {
            c.kind = Kind::ExpectScene;
            if (!count(line, w, 3, "expect scene NAME")) return false;
        } else if (what == "nopref") {
            c.kind = Kind::ExpectNoPref;
            if (!count(line, w, 3, "expect nopref KEY")) return false;
        } else if (what == "active") {
            c.kind = Kind::ExpectActive;
            if (!count(line, w, 3, "expect active NAME")) return false;
        } else if (what == "inactive") {
            c.kind = Kind::ExpectInactive;
            if (!count(line, w, 3, "expect inactive NAME")) return false;
        } else if (what == "visible") {
            c.kind = Kind::ExpectVisible;
            if (!count(line, w, 3, "expect visible NAME")) return false;
        } else if (what == "hidden") {
            c.kind = Kind::ExpectHidden;
            if (!count(line, w, 3, "expect hidden NAME")) return false;
        } else if (what == "adverts") {
            c.kind = Kind::ExpectAdverts;
            if (!count(line, w, 4, "expect adverts interstitial|rewarded N")) return false;
            // The runner treats a name other than interstitial as rewarded, so a misspelt kind has
            // to be stopped here.
            if (c.name != "interstitial" && c.name != "rewarded") {
                return fail(line, "expected interstitial or rewarded, got '" + c.name + "'");
            }
            if (!parseInt(w[3], c.number) || c.number < 0) {
                return fail(line, "expected a count, got '" + std::string(w[3]) + "'");
            }
        } else if (what == "volume") {
            c.kind = Kind::ExpectVolume;
            if (!count(line, w, 3, "expect volume V")) return false;
            if (!parseReal(w[2], c.real) || c.real < 0.0 || c.real > 1.0) {
                return fail(line, "expected a volume from 0 to 1, got '" + std::string(w[2]) + "'");
            }
        } else if (what == "notifications") {
            c.kind = Kind::ExpectNotifications;
            if (!count(line, w, 3, "expect notifications N")) return false;
            if (!parseInt(w[2], c.number) || c.number < 0) {
                return fail(line, "expected a count, got '" + std::string(w[2]) + "'");
            }
        } else if (what == "notification") {
            c.kind = Kind::ExpectNotification;
            if (w.size() < 4) return fail(line, "usage: expect notification I HOURS [TEXT]");
            // The runner subtracts 1 to index its list, so a position of zero must not get
            // through.
            if (!parseInt(w[2], c.number) || c.number < 1) {
                return fail(line, "expected a position from 1, got '" + std::string(w[2]) + "'");
            }
            if (!parseReal(w[3], c.real)) {
                return fail(line, "expected a delay in hours, got '" + std::string(w[3]) + "'");
            }
            // The text is optional; when it is empty the runner compares the delay alone. These
            // lines keep their '#'s, so a comment after the hours would be taken as the text.
            c.text = w.restFrom(4);
            // Removes one outer pair of quotes. The size test is for a lone quote mark, which is
            // front and back at once and stays as text.
            if (c.text.size() >= 2 && c.text.front() == '"' && c.text.back() == '"')
                c.text = c.text.substr(1, c.text.size() - 2);
        } else if (what == "text") {
            c.kind = Kind::ExpectText;
            c.text = w.restFrom(3);
            // Quotes keep what the rest of a line cannot: leading blanks (" 0").
            if (c.text.size() >= 2 && c.text.front() == '"' && c.text.back() == '"')
                c.text = c.text.substr(1, c.text.size() - 2);
        } else if (what == "pref") {
            if (w.size() < 4) return fail(line, "usage: expect pref KEY VALUE | > N | < N");
            // A bound has exactly five words. Anything else is an expected value, so a string that
            // merely begins with one of these signs can still be compared: `expect pref hint > 5
            // left` looks for the text `> 5 left`.
            if ((w[3] == ">" || w[3] == "<") && w.size() == 5) {
                c.kind = w[3] == ">" ? Kind::ExpectPrefGreater : Kind::ExpectPrefLess;
                if (!parseInt(w[4], c.number)) {
                    return fail(line, "expected an integer bound, got '" + std::string(w[4]) + "'");
                }
            } else {
                c.kind = Kind::ExpectPref;
                c.text = w.restFrom(3);
            }
        } else {
            return fail(line, "unknown expectation '" + std::string(what) + "'");
        }
    } else {
        return fail(line, "unknown command '" + std::string(verb) + "'");
    }
    return true;
}

}  // namespace

int framesFor(double seconds) {
    if (seconds <= 0.0) return 0;
    // kScriptFrameTime is a float slightly above 1/60, so 2.5 s divides to just under 150.
    // Rounding gives 150 where truncation would lose a frame.
    const double frames = std::round(seconds / kScriptFrameTime);
    // Casting a double beyond the range of int is undefined, so very long times stop at the
    // largest int.
    if (frames >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    // A tiny duration still advances the game: 0.001 s is 0.06 of a frame, rounds to 0 and becomes
    // 1.
    return std::max(1, static_cast<int>(frames));
}

std::optional<Script> parseScript(const std::string& text, const std::string& file,
                                  std::string& error) {
    Script script;
    script.file = file;
    Parser parser(file, error);
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++lineNo;
        const Words whole = split(raw);
        if (whole.size() == 0) continue;
        // Commands that end in free text keep their '#'s; the rest drop trailing comments.
        const std::string_view verb = whole[0];
        // Split a second time because the words decide which reading applies: a string preference
        // keeps its '#'s, but `pref set coins int 5 # start` must end at the 5.
        const Words stripped = split(stripComment(raw));
        // A bound compares numbers, so what follows it can only be a comment.
        const bool bound = stripped.size() == 5 && stripped[0] == "expect" &&
                           stripped[1] == "pref" && (stripped[3] == ">" || stripped[3] == "<");
        // The bound was looked for in the stripped words: `expect pref coins > 5 # note` has seven
        // words whole and five stripped, so it counts as a bound and loses its comment. The size
        // tests on whole come before the indexes they guard.
        const bool freeText =
            !bound && (verb == "type" || verb == "keys" ||
                       (verb == "expect" && whole.size() > 1 &&
                        (whole[1] == "text" || whole[1] == "pref" || whole[1] == "notification")) ||
                       (verb == "pref" && whole.size() > 3 && whole[3] == "string"));
        const Words w = (verb.front() == '#') ? Words{} : freeText ? whole : stripped;
        if (w.size() == 0) continue;

        // The braces also give kind a value, which has no default in the struct.
        ScriptCommand c{};
        c.line = lineNo;
        // Taken from the chosen split, so messages show the command without leading blanks and,
        // unless it ends in free text, without its comment.
        c.source = std::string(w.restFrom(0));
        if (!parser.parseLine(lineNo, w, c)) return std::nullopt;
        if (c.kind == Kind::Start) {
            const bool onlyPrefsBefore =
                std::all_of(script.commands.begin(), script.commands.end(),
                            [](const ScriptCommand& x) { return x.kind == Kind::PrefSet; });
            // Both tests are needed. A start empties the command list, and all_of is true for an
            // empty list, so a second start right after the first would pass without the
            // startScene test.
            if (!onlyPrefsBefore || script.startScene) {
                parser.fail(lineNo, "start must come first (only pref set lines may precede it)");
                return std::nullopt;
            }
            script.startScene = c.name;
            // The preferences read so far move to setup, which the runner's setUp executes apart
            // from the other commands. clear() then puts the moved-from vector into a known state
            // for the lines to come. The start line itself is not stored as a command.
            script.setup = std::move(script.commands);
            script.commands.clear();
            continue;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace engine
