#pragma once
// What the executable tells the platform about the game: its name (window title, message
// boxes) and where in the user's data folder it keeps the player's store.

#include <string_view>

namespace app {

inline constexpr std::string_view kProductName = "Bottle Range";
inline constexpr std::string_view kPrefsFile = "bottle-range/prefs.sqlite";

}  // namespace app
