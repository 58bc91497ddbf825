#pragma once
// What the executable tells the platform about the game: its name (window title, message
// boxes), where in the user's data folder it keeps the player's store, and where its own
// content for the engine's house adverts lies.

#include <string_view>

namespace app {

inline constexpr std::string_view kProductName = "Bottle Range";
inline constexpr std::string_view kPrefsFile = "bottle-range/prefs.sqlite";
// The house adverts' posters, in the asset folder.
inline constexpr std::string_view kHouseAdvertsFile = "ads/house.json";

}  // namespace app
