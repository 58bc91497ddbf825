/*
 * Turns the command line words into an Options value or an error text, and holds the usage and
 * help texts. parseOptions first walks the words from left to right, checking each value as it is
 * read, and then checks which options may go together. Because that second part runs after the
 * loop, the order in which options were typed does not matter to it. It also switches headless on
 * for the runs that need it. Nothing is carried out here: the result just describes the run.
 */
#include "app/Options.h"

#include <charconv>

namespace app {

// Written by hand, as is helpText, which begins with this line. Neither is derived from
// parseOptions, so an option added there has to be added to the texts too.
std::string usageLine() {
    return "usage: bottle-range [--headless] [--demo] [--autoplay] [--autoplay-all [--human]] "
           "[--difficulty-report [--runs N]] [--script FILE] "
           "[--screenshot FILE] [--scene NAME] [--level N] [--size WxH] [--fullscreen] "
           "[--trace FILE] [--prefs PATH] [--seed N] [--frames N] [--assets DIR] "
           "[--add-assets DIR] [--config-url URL] [--reduce-motion] [--from-notification ID] "
           "[--stats] [--verbose] "
           "[--help] [--version]";
}

// parseOptions fills in none of the defaults told here for options with a value: `runs` or
// `windowSize`, for example, stays empty when not given, and whoever reads it has to supply the
// default.
std::string helpText() {
    return usageLine() +
           "\n\n"
           "Bottle Range: break the bottles before the clock or the magazine runs out.\n"
           "Opens a window; where there is no display, plays the headless demo instead.\n\n"
           "  --headless       run without a window or sound, on a fixed 1/60 s clock\n"
           "  --demo           let the bot play the first level, then tell how it went in\n"
           "                   one line\n"
           "  --autoplay       let the bot play each level the player starts; the menus stay\n"
           "                   the player's and progress is saved as the player's would be\n"
           "  --autoplay-all   let the bot play every level in order from empty preferences\n"
           "                   (headless); one line per level, exit 0 only if all are won\n"
           "  --human          with --autoplay-all: the bot plays like a person (reaction\n"
           "                   time, aim error), as assets/bots/human-player.json says\n"
           "  --difficulty-report  play every level --runs times (10 by default) like a\n"
           "                   person, each from its own seed (from --seed on), and print\n"
           "                   per level the share won, the mean seconds left and bullets\n"
           "                   spare of the wins and the share of wins with three stars\n"
           "  --script FILE    play the scripted input in FILE (headless); exit 0 when every\n"
           "                   expectation held, 1 when one failed, 2 for a script error\n"
           "  --trace FILE     write one JSON object per line for every scene load, button,\n"
           "                   preference, sound, toast, address, advert and log line\n"
           "  --prefs PATH     keep preferences in PATH instead of the user's data folder\n"
           "  --seed N         seed the random numbers, for reproducible runs\n"
           "  --screenshot FILE render N frames (--frames, 1 by default) on a fixed 1/60 s\n"
           "                   clock, write the window to FILE as a PNG and exit\n"
           "  --scene NAME     begin in the scene NAME of the build instead of the first one\n"
           "                   (in the window, headless or with --screenshot); an unknown name\n"
           "                   lists the scenes and exits 2\n"
           "  --level N        the level (from 1) that the level scene plays when it is begun\n"
           "                   directly (--scene GamePlay) or by the demo\n"
           "  --size WxH       open the window W x H pixels (1280x720 by default), to see\n"
           "                   a screen in the shape of another phone (1280x576 is 20:9)\n"
           "  --fullscreen     fill the screen (the screenshot then has the screen's size)\n"
           "  --frames N       stop after N frames\n"
           "  --assets DIR     read scenes and prefabs from DIR instead of the shipped ones\n"
           "  --add-assets DIR lay DIR over them: its files win and the scenes of its\n"
           "                   build.json join the build (may be given more than once)\n"
           "  --config-url URL fetch the configuration documents from the server at URL\n"
           "                   (http or https; a folder or file:// address serves them from\n"
           "                   files, which headless runs need: they never use the network);\n"
           "                   by default the documents shipped in the asset folder's remote/\n"
           "  --reduce-motion  pages appear at once in their final layout and buttons do not\n"
           "                   pulse, for this run (the settings keep the choice for good)\n"
           "  --from-notification ID  the game was opened from the reminder ID (the desktop\n"
           "                   passes it; an id the game did not schedule opens nothing)\n"
           "  --deliver-notification ID TITLE TEXT  show a reminder (run by its timer) and\n"
           "                   open the game from it when it is clicked\n"
           "  --stats          at exit, print the frames run, their mean and 99th-percentile\n"
           "                   time (input, step and drawing, in the window without vsync)\n"
           "                   and the draw calls per frame\n"
           "  --verbose        print every log line\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Exit status: 0 when the run went as asked, 1 when a script's expectation or the bot\n"
           "failed, 2 for a bad option or a start-up error, 3 when another running Bottle Range\n"
           "holds the preference store (nothing was read or written).\n";
}

// `args` must not hold the program's name, since the first word is already read as an option.
// Parsing stops at the first error and returns the options filled in so far, so a caller has to
// look at `error` before using them. An option given twice keeps its last value, except
// --add-assets, which collects them.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Steps `i` on to the value, so the loop's own ++i then moves past it. Whatever word comes
    // next is taken as the value, even one that starts with dashes. The pointer refers into
    // `args`; null means that the error is already set and the caller has to return.
    auto needValue = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            result.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Like --version, this sets a flag and lets parsing go on, so a bad option later in
            // the line still ends in an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--reduce-motion") {
            o.reduceMotion = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-all") {
            o.autoplayAll = true;
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--difficulty-report") {
            o.difficultyReport = true;
        } else if (a == "--runs") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            int runs = 0;
            // from_chars stops at the first character that does not fit and still reports success,
            // so the check below also compares `end` with the end of the text: "12x" would
            // otherwise count as 12. A number too large for the type comes back as an error in
            // `ec`. The other numeric options are checked in the same way.
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), runs);
            // A thousand plays of each level is hours of game time; more is a typo.
            if (ec != std::errc() || end != v->data() + v->size() || runs < 1 || runs > 1000) {
                result.error = "--runs needs a number of plays from 1 to 1000, not '" + *v + "'";
                return result;
            }
            o.runs = runs;
        } else if (a == "--script" || a == "--trace" || a == "--prefs" || a == "--assets" ||
                   a == "--add-assets" || a == "--screenshot" || a == "--scene" ||
                   a == "--config-url" || a == "--from-notification") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            // These options share one needValue call, and the plain ifs sort the value into its
            // field. A new option of this kind needs its name in the condition above and a line
            // here; with the first alone, its value would be consumed and lost.
            if (a == "--scene") o.scene = *v;
            if (a == "--script") o.script = *v;
            if (a == "--trace") o.trace = *v;
            if (a == "--prefs") o.prefs = *v;
            if (a == "--assets") o.assets = *v;
            // Kept in the order given, which decides what lies on top when files clash.
            if (a == "--add-assets") o.addedAssets.push_back(*v);
            if (a == "--config-url") o.configUrl = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--from-notification") o.fromNotification = *v;
        } else if (a == "--deliver-notification") {
            // Three words must follow, so the last index needed is i + 3: as the first option it
            // takes at least four words in `args`.
            if (i + 3 >= args.size()) {
                result.error = a + " needs an id, a title and a text";
                return result;
            }
            o.deliverNotification = Options::Delivery{args[i + 1], args[i + 2], args[i + 3]};
            // Leaves `i` on the text, the last of the three words, and the loop's ++i moves on
            // from there.
            i += 3;
        } else if (a == "--seed") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            // With an unsigned type from_chars accepts no minus sign, so "-1" is refused instead
            // of wrapping to a huge seed. That is why no range test follows, unlike for the signed
            // numbers.
            std::uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (ec != std::errc() || end != v->data() + v->size()) {
                result.error = "--seed needs a non-negative integer, not '" + *v + "'";
                return result;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            long long frames = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
            // The type is signed, so "-5" parses well and has to be refused by its value. Zero
            // passes here; the screenshot check further down refuses it for that case.
            if (ec != std::errc() || end != v->data() + v->size() || frames < 0) {
                result.error = "--frames needs a non-negative integer, not '" + *v + "'";
                return result;
            }
            o.frames = frames;
        } else if (a == "--size") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            int w = 0, h = 0;
            const char* first = v->data();
            const char* last = v->data() + v->size();
            // Reads the width and leaves `x` at the character after it: for "1280x576" w is 1280
            // and `x` points at the letter, from where the height is read.
            const auto [x, ecW] = std::from_chars(first, last, w);
            // `x` is compared with `last` before it is read, because for "1280" alone it stands at
            // the end of the text.
            const bool split = ecW == std::errc() && x != last && (*x == 'x' || *x == 'X');
            // Without a separator there is no height to parse, so a made-up failure stands in to
            // give `end` and `ecH` a value.
            const auto [end, ecH] = split ? std::from_chars(x + 1, last, h)
                                          : std::from_chars_result{x, std::errc::invalid_argument};
            // A phone's screen at the smallest; no display is wider than 16384 pixels.
            if (!split || ecH != std::errc() || end != last || w < 160 || h < 160 || w > 16384 ||
                h > 16384) {
                result.error =
                    "--size needs WIDTHxHEIGHT in pixels, 160 to 16384 each, not '" + *v + "'";
                return result;
            }
            o.windowSize = std::pair{w, h};
        } else if (a == "--level") {
            const std::string* v = needValue(i, a);
            if (v == nullptr) return result;
            int level = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), level);
            // There is a lower bound alone: how many levels exist is not known here, so a number
            // past the last one passes the parser.
            if (ec != std::errc() || end != v->data() + v->size() || level < 1) {
                result.error = "--level needs a level number from 1, not '" + *v + "'";
                return result;
            }
            o.level = level;
        } else {
            // Words without dashes end up here too, since the program takes no free arguments.
            result.error = "unknown option '" + a + "'";
            return result;
        }
    }
    // Checked once all words are read, so --human may stand before or after --autoplay-all.
    // Together with --difficulty-report alone it is refused, as that run has no other way to play.
    if (o.human && !o.autoplayAll) {
        result.error = "--human goes with --autoplay-all (the difficulty report always is)";
        return result;
    }
    // `runs` is an optional so that a number given can be told from none given; a plain default of
    // 10 could not show that the option was misplaced.
    if (o.runs && !o.difficultyReport) {
        result.error = "--runs goes with --difficulty-report";
        return result;
    }
    // Both would pass botRun below. Refusing the pair first means that exactly one of them is set
    // there, so the error text can pick the right name by looking at autoplayAll.
    if (o.autoplayAll && o.difficultyReport) {
        result.error = "--autoplay-all cannot go with --difficulty-report";
        return result;
    }
    if (botRun(o)) {
        // It plays its own levels on a store of its own, so nothing else may steer the run.
        if (o.script || o.demo || o.prefs || o.screenshot || o.scene || o.level) {
            result.error = std::string(o.autoplayAll ? "--autoplay-all" : "--difficulty-report") +
                           " cannot go with --script, --demo, --prefs, "
                           "--screenshot, --scene or --level";
            return result;
        }
        // The player need not type --headless for a bot run. Options left out of the check above,
        // such as --seed, --frames, --trace and --assets, stay allowed.
        o.headless = true;
    }
    // Both set the window's size, so one of them would have to be ignored.
    if (o.fullscreen && o.windowSize) {
        result.error = "--fullscreen cannot go with --size (the screen decides the size)";
        return result;
    }
    // --level is not refused with --demo, since it chooses the level that the demo plays.
    if (o.scene && o.demo) {
        // The demo is the level scene played by the bot; it has its own first scene.
        result.error = "--scene cannot go with --demo (the demo plays the level scene)";
        return result;
    }
    // Returns with or without an error. The step after it, which makes scripts headless, is not
    // needed here, because a script has already been refused along with a screenshot.
    if (o.screenshot) {
        // A picture needs a window and at least one drawn frame.
        if (o.headless || o.script) {
            result.error = "--screenshot needs a window; it cannot go with --headless or --script";
        } else if (o.frames && *o.frames == 0) {
            // Reached when --frames 0 was given; leaving --frames out is fine and keeps the
            // optional empty.
            result.error = "--screenshot needs at least one frame";
        }
        return result;
    }
    // Comes after the screenshot check, which can therefore still tell a script from a plain
    // --headless.
    if (o.script && !o.headless) o.headless = true;  // scripts always run headless
    return result;
}

}  // namespace app
