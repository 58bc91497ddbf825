#pragma once
// The command line of bottle-range.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool verbose = false;
    bool demo = false;              // the bot plays the first level; tell how it went
    bool autoplayAll = false;       // the bot plays every level in order, headless, fresh prefs
    bool autoplay = false;          // the bot plays each level the player starts
    bool human = false;             // the bot of --autoplay-all plays like a person
    bool difficultyReport = false;  // each level played `runs` times like a person; one line each
    std::optional<int> runs;        // plays per level of the difficulty report
    bool reduceMotion = false;      // pages appear at once and nothing pulses, for this run
    bool stats = false;             // tell the frames' times and draw calls at exit
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::optional<std::string> prefs;
    std::optional<std::string> assets;     // the authored content instead of the shipped one
    std::vector<std::string> addedAssets;  // laid over it, the last given on top
    // The configuration server's base address, or a folder that holds its documents.
    std::optional<std::string> configUrl;
    std::optional<std::uint64_t> seed;
    std::optional<long long> frames;        // stop after this many frames
    std::optional<std::string> screenshot;  // a PNG of the window after the last frame
    std::optional<std::string> scene;       // begin in this scene of the build
    std::optional<int> level;               // the level the level scene plays, 1-based
    // The window's size in pixels, width and height (1280 x 720 unless given).
    std::optional<std::pair<int, int>> windowSize;
    bool fullscreen = false;  // fill the screen instead
    // The id of the reminder the player opened the game from (handed over by the desktop).
    std::optional<std::string> fromNotification;
    // The delivery mode a reminder's timer runs: show the reminder, and on a click start the
    // game from it. Nothing else runs.
    struct Delivery {
        std::string id, title, text;
    };
    std::optional<Delivery> deliverNotification;
};

// The bot's own runs (--autoplay-all, --difficulty-report): headless, on a store in memory.
inline bool botRun(const Options& o) {
    return o.autoplayAll || o.difficultyReport;
}

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageLine();
std::string helpText();

}  // namespace app
