#pragma once
// `--difficulty-report`: how hard each level is for a person, measured by the bot playing like
// one (game/level/HumanPlayer.h) several times per level, each play from its own seed. One line
// per level: the share of plays won, then over the wins the mean seconds left, the mean bullets
// left in the magazine and the share rated three stars.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene/AssetLibrary.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {
class AutoplayBot;
struct HumanTraits;
}  // namespace game

namespace app {

struct Options;

// One play of one level.
struct LevelPlay {
    bool won = false;
    float secondsLeft = 0.0f;  // on the level's clock when the quota was met
    int bulletsSpare = 0;      // in the magazine at the end
    int stars = 0;             // the level complete screen's rating; 0 for a loss
};

struct LevelSummary {
    int level = 0;
    int plays = 0;
    int wins = 0;
    double meanSecondsLeft = 0.0;   // over the wins
    double meanBulletsSpare = 0.0;  // over the wins
    int threeStarWins = 0;

    double winShare() const { return plays > 0 ? static_cast<double>(wins) / plays : 0.0; }
    double threeStarShare() const {
        return wins > 0 ? static_cast<double>(threeStarWins) / wins : 0.0;
    }
};

LevelSummary summarise(int level, const std::vector<LevelPlay>& plays);
// "level N: won P%, seconds left S, bullets spare B, three stars T%"; the means and the star
// share read "-" when no play was won.
std::string reportLine(const LevelSummary& summary);

// The seed of play `run` (from 0) of level `level` in a report begun from `seed`: every play
// its own, and the same play the same however many levels or runs the report has.
std::uint64_t playSeed(std::uint64_t seed, int level, int run);

// Plays level `level` once with `bot` (already set to play as wanted) on the level scene,
// loaded afresh; the world's random numbers are seeded with `seed` first.
LevelPlay playLevelOnce(engine::World& world, engine::SceneManager& scenes, game::AutoplayBot& bot,
                        int level, std::uint64_t seed);

// Every level of the level scene (or those from `first` to `last`, 1-based and inclusive, when
// given), `runs` plays each like a person with `traits`, each play in a world of its own (so
// none depends on those before it) on the game in `folders`; empty when the level scene does not
// load.
std::vector<LevelSummary> measureDifficulty(const engine::AssetFolders& folders,
                                            const game::HumanTraits& traits, int runs,
                                            std::uint64_t seed, int first = 1, int last = 0);

// The run behind `--difficulty-report` on the game in `folders`; it makes its own worlds, so no
// other may be up. 0 when every level was played, 2 when the person's table or the level scene
// could not be read (the reason on `err`).
int runDifficultyReport(const Options& options, const engine::AssetFolders& folders,
                        std::ostream& out, std::ostream& err);

}  // namespace app
