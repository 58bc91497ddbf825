#pragma once
// What the game does with the player's store for a run: holds it from start to end, turns a
// second running game away before it reads or writes anything, keeps retrying changes that
// could not be saved and tells the player, once, when progress cannot be saved.

#include <memory>
#include <ostream>
#include <string>

namespace engine {
class SavedPrefs;
class Window;
class World;
}  // namespace engine

namespace app {

// The toast shown the first time in a run that progress cannot be saved.
inline constexpr const char* kCannotSaveToast = "Progress cannot be saved on this device for now";
// How often the frame hook retries changes that wait (real seconds).
inline constexpr float kRetrySeconds = 0.5f;

// Opens the device's store at `path` for this run and installs watchStoreSaving in `world`. When
// another running game holds the store, says so in one line on `err` (and in a message box over
// `window` when there is one) and returns null: the caller ends the run with its own exit status.
std::unique_ptr<engine::SavedPrefs> openPlayerStore(const std::string& path, engine::World& world,
                                                    engine::Window* window, std::ostream& err);

// Every frame, on the world's SavedPrefs (when it has one): retries waiting changes every
// kRetrySeconds, and the first time saving fails shows kCannotSaveToast.
void watchStoreSaving(engine::World& world);

}  // namespace app
