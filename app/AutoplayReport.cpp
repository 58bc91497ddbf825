/*
 * Measures how hard the levels are by letting the bot play them many times and averaging the
 * outcomes. runDifficultyReport reads the human traits and calls measureDifficulty, which gives
 * each play a new PlayWorld and a seed from playSeed, runs it through playLevelOnce and folds a
 * level's plays into one summary for reportLine to print. The game keeps the current level, the
 * GameManager instance and the clock at the end in statics, so plays run one after another and a
 * play's results are copied out before the next world is built.
 */
#include "app/AutoplayReport.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/AutoplayRun.h"
#include "app/Options.h"
#include "app/WorldSetup.h"
#include "engine/ads/Ads.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "game/level/AutoplayBot.h"
#include "game/level/GameManager.h"
#include "game/level/HumanPlayer.h"
#include "game/screens/LevelComplete_Tween.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Scenes.h"

namespace app {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitStartup = 2;
constexpr int kDefaultRuns = 10;

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Rounds to the nearest whole percent: 2 wins of 3 give 66.67 and so "67%".
std::string percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

// splitmix64's finaliser: neighbouring inputs give unrelated outputs.
std::uint64_t mix(std::uint64_t x) {
    // Unsigned 64-bit arithmetic wraps on overflow by definition, so the same input gives the same
    // output on every machine.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

LevelSummary summarise(int level, const std::vector<LevelPlay>& plays) {
    LevelSummary s;
    s.level = level;
    s.plays = static_cast<int>(plays.size());
    double seconds = 0.0;
    double bullets = 0.0;
    for (const LevelPlay& p : plays) {
        // A lost play counts in `plays` but stays out of the means. Wins with 12 and 8 seconds
        // left and two losses give a mean of 10.0, not 5.0.
        if (!p.won) continue;
        ++s.wins;
        seconds += p.secondsLeft;
        bullets += p.bulletsSpare;
        if (p.stars >= 3) ++s.threeStarWins;
    }
    // Without a win the means stay 0.0 instead of dividing by zero; reportLine then prints "-" for
    // them.
    if (s.wins > 0) {
        s.meanSecondsLeft = seconds / s.wins;
        s.meanBulletsSpare = bullets / s.wins;
    }
    return s;
}

std::string reportLine(const LevelSummary& s) {
    const bool any = s.wins > 0;
    return "level " + std::to_string(s.level) + ": won " + percent(s.winShare()) +
           ", seconds left " + (any ? fixed1(s.meanSecondsLeft) : "-") + ", bullets spare " +
           (any ? fixed1(s.meanBulletsSpare) : "-") + ", three stars " +
           (any ? percent(s.threeStarShare()) : "-");
}

std::uint64_t playSeed(std::uint64_t seed, int level, int run) {
    // Mixing between the additions keeps level and run apart. With a plain sum, run 2 of level 1
    // and run 1 of level 2 would share a seed.
    return mix(mix(mix(seed) + static_cast<std::uint64_t>(level)) +
               static_cast<std::uint64_t>(run));
}

LevelPlay playLevelOnce(engine::World& world, engine::SceneManager& scenes, game::AutoplayBot& bot,
                        int level, std::uint64_t seed) {
    LevelPlay play;
    // The seed and the level number are set before the scene loads, because loading may already
    // use them.
    world.random().seed(seed);
    game::GameEnumsManager::currentLevelNumber = level;
    // A scene that does not load returns the default LevelPlay, which summarise counts as a loss.
    if (!scenes.loadNow(game::scenes::kLevel)) return play;
    LevelWatch watch;
    watch.begin(level);
    bot.setAutoplay(true);
    // Ends when the level scene is left or the watch's frame limit is reached. After a time-out
    // the level scene is still active, so the play is not a win.
    for (long long i = 0; watch.playing(scenes, i); ++i)
        world.step(engine::kScriptFrameTime);
    bot.setAutoplay(false);
    play.won = LevelWatch::won(scenes);
    if (play.won) {
        play.secondsLeft = game::GameManager::timeLeftAtEnd;
        play.bulletsSpare = watch.bulletsLeft();
        play.stars = game::LevelComplete_Tween::rating(game::GameManager::timeLimitAtEnd,
                                                       game::GameManager::timeLeftAtEnd);
    }
    return play;
}

namespace {

// A world as the game's own runs build it, headless, on a store in memory, with the bot.
struct PlayWorld {
    // The two pointers below own nothing: they refer to what the constructor installs for this
    // world and are of no use after it.
    engine::World world;
    engine::SceneManager* scenes = nullptr;
    game::AutoplayBot* bot = nullptr;

    explicit PlayWorld(const engine::AssetFolders& folders) {
        // The store in memory keeps plays away from the player's saved file and from each other's
        // progress.
        installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes = &engine::SceneManager::install(world, folders);
        bot = &game::AutoplayBot::install(world);
        // The first screen would have set the adverts up; the second chance's video needs them.
        if (engine::Ads* ads = engine::Ads::find(world)) ads->initialize();
    }
    bool ready() { return scenes->loadBuildList(); }
};

}  // namespace

std::vector<LevelSummary> measureDifficulty(const engine::AssetFolders& folders,
                                            const game::HumanTraits& traits, int runs,
                                            std::uint64_t seed, int first, int last) {
    std::vector<LevelSummary> out;
    int levels = 0;
    {
        // This world only counts the levels. The inner block destroys it before the first play
        // builds its own, as there may be one world at a time.
        PlayWorld count(folders);
        if (!count.ready() || !count.scenes->loadNow(game::scenes::kLevel)) return out;
        const game::GameManager* scene = game::GameManager::Instance.get();
        levels = scene != nullptr ? static_cast<int>(scene->Levels.size()) : 0;
    }
    // With 20 levels, a `last` of 0 or 25 becomes 20. A `first` beyond `last` plays nothing and
    // returns an empty list.
    if (last <= 0 || last > levels) last = levels;
    for (int n = std::max(first, 1); n <= last; ++n) {
        std::vector<LevelPlay> plays;
        for (int r = 0; r < runs; ++r) {
            const std::uint64_t s = playSeed(seed, n, r);
            PlayWorld play(folders);
            // Drops the levels already measured, so the caller gets a whole report or an empty
            // one.
            if (!play.ready()) return {};
            // The person's own chance is drawn apart from the level's.
            play.bot->playLikeAPerson(traits, mix(s));
            plays.push_back(playLevelOnce(play.world, *play.scenes, *play.bot, n, s));
        }
        out.push_back(summarise(n, plays));
    }
    return out;
}

int runDifficultyReport(const Options& options, const engine::AssetFolders& folders,
                        std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<game::HumanTraits> traits =
        game::readHumanTraits(engine::findAssetPath(folders, game::kHumanTraitsFile), error);
    if (!traits) {
        err << "bottle-range: " << error << "\n";
        return kExitStartup;
    }
    // Without --runs and --seed this is ten plays a level from seed 1, so repeated reports use the
    // same seeds.
    const std::vector<LevelSummary> levels = measureDifficulty(
        folders, *traits, options.runs.value_or(kDefaultRuns), options.seed.value_or(1));
    if (levels.empty()) {
        err << "bottle-range: the level scene could not be played\n";
        return kExitStartup;
    }
    for (const LevelSummary& s : levels)
        out << reportLine(s) << "\n";
    return kExitOk;
}

}  // namespace app
