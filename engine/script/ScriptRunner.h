#pragma once
// Plays a parsed script against a running world: feeds input, advances the headless clock and
// checks expectations. The first failed tap or expectation ends the run.

#include <iosfwd>
#include <string>

#include "engine/script/Script.h"

namespace engine {

class World;
class SceneManager;
class Prefs;

class ScriptRunner {
public:
    // Needs the world's input and UI services; prefs and scenes are the run's own.
    ScriptRunner(World& world, SceneManager& scenes, Prefs& prefs);

    // True when the world offers what `script` asks for (autoplay needs the game's bot). Sets
    // `error` to "FILE:LINE: ..." otherwise.
    bool check(const Script& script, std::string& error) const;

    // Writes the script's setup (its `pref set` lines before `start`) to the store; call before
    // the first scene loads.
    void setUp(const Script& script);

    // Runs every command. Returns 0 when all held, 1 after the first failure (reported on `err`
    // as "FILE:LINE: COMMAND: what was found").
    int run(const Script& script, std::ostream& err);

private:
    void step(int frames = 1);
    bool execute(const ScriptCommand& c, std::string& failure);
    bool expectPref(const ScriptCommand& c, std::string& failure) const;

    World& world_;
    SceneManager& scenes_;
    Prefs& prefs_;
};

}  // namespace engine
