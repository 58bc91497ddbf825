#pragma once
// One run of the game: the world and its services wired in a fixed order, the first scene, and
// the loop that steps it.

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Runs bottle-range with the command line `args` (without the program name). Returns the exit
// status: 0 success, 1 a failed script expectation, 2 an option, script or start-up error.
// In a browser a windowed run returns 0 as soon as its first scene is up and plays on in the
// page's frames, writing to `out` and `err` later: there they must be the process's own streams.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
