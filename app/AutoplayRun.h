#pragma once
// `--autoplay-all`: the bot plays the whole main flow from a fresh install, as a player would
// tap through it: the name and doctor pages, then for every level the level selection, the gun
// shop (its hints dismissed, the pistol kept), the level itself and the level complete screen
// with its doctor card. One line per level; the run stops at the first level lost.

#include <iosfwd>
#include <string>

namespace engine {
class Prefs;
class SceneManager;
class World;
}  // namespace engine

namespace app {

struct Options;

// One level watched while the bot plays it: the counts are read from the level's own state as
// it plays, since the level is gone once its scene ends.
class LevelWatch {
public:
    // Call once level `n`'s scene is up.
    void begin(int n);
    // Call after every frame; true while the level goes on and has time left.
    bool playing(const engine::SceneManager& scenes, long long frame);
    static bool won(const engine::SceneManager& scenes);
    // True once the level's scene has given way to another (won, lost or left).
    static bool ended(const engine::SceneManager& scenes);
    // "level N: won, bullets used B, seconds left S".
    std::string line(bool won) const;
    int bulletsLeft() const { return bulletsLeft_; }
    // "stars D, coins C" once the level complete screen has paid and rated.
    std::string rewards(const engine::Prefs& prefs) const;

private:
    int level_ = 1;
    long long frameLimit_ = 0;
    int bulletsLeft_ = 0;
};

// 0 when every level was won, 1 when one was lost, 2 when the screens could not be got through
// (the reason on `err`).
int runAutoplayAll(engine::World& world, engine::SceneManager& scenes, engine::Prefs& prefs,
                   std::ostream& out, std::ostream& err);

// --autoplay-all as `options` ask: like a person with --human.
int runAutoplay(const Options& options, engine::World& world, engine::SceneManager& scenes,
                engine::Prefs& prefs, std::ostream& out, std::ostream& err);

}  // namespace app
