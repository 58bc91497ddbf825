#pragma once
// The player's records: achievements and per-level personal bests, all kept as preferences, so
// an earned achievement or a best survives a kill at any moment. The store saves each set before
// it returns, so what changes with every shot (the bottle count) waits in memory until the level
// ends: a shot's frame writes at most an achievement it earned, and that once ever.
//
// Achievements are authored in records/achievements.json (id, title, text, icon, what is counted
// and the target). The counts live under their own keys ("bottlesbroken", "cleanwins",
// "secondchancewins", "quickwins", "highestwon") or are read from the progress the game keeps
// anyway (stars, guns, coins). An achievement is earned once, stored as "ach_<id>" = "true", and
// announced with a toast at that moment only.
//
// Bottles are counted in memory while a level plays and stored when it ends.
//
// Personal bests per level n: "besttime<n>", the most whole seconds the clock showed at a win,
// and "bestshots<n>", the fewest shots a win took.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game::records {

struct Achievement {
    std::string id;
    std::string title;
    std::string text;
    std::string icon;  // a picture in the asset folder
    std::string kind;  // what is counted (see the file)
    int target = 1;
};

// What a won level hands over.
struct LevelResult {
    int level = 1;              // 1-based
    int shots = 0;              // bullets fired
    int misses = 0;             // shots that broke no bottle
    float secondsLeft = 0.0f;   // on the clock at the win
    int timeLimit = 0;          // the level's whole seconds
    bool secondChance = false;  // won after a second chance was granted
};

// The authored list, read once from the world's asset folder; empty (with a warning) when the
// file is missing or damaged, and entries that make no sense are left out.
const std::vector<Achievement>& achievements(engine::World& world);

// How far the player is towards `a` (may exceed its target).
int progress(const Achievement& a);
bool earned(const Achievement& a);

// A bottle broke: counts it and awards what the count earns. The count is kept in memory and
// stored by flushCounts (a store on disk saves each set before it returns, which a frame with a
// shot should not wait for); an achievement it earns is stored at once.
void bottleBroken(engine::World& world);
// Stores the bottles counted since the last flush: when a level ends or is left.
void flushCounts();
// A level was won: updates its personal bests and the counts, awards what they earn. Returns
// whether a best fell (an earlier time or shot count was beaten), which the level complete screen
// shows.
bool levelWon(engine::World& world, const LevelResult& result);
// Awards every achievement whose target the stored progress has reached (guns bought, coins).
void checkProgress(engine::World& world);

// The bests of a level; -1 when it was never won.
int bestTime(int level);
int bestShots(int level);

// Set by levelWon for the level complete screen; reset with the run values.
inline bool lastWinSetNewBest = false;
// Bottles broken and not yet stored; reset with the run values.
inline int pendingBottles = 0;

// Forgets the list read, so the next call reads it again (tests with their own asset folders).
void forgetAuthored();

}  // namespace game::records
