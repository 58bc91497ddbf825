#pragma once
// Where the desktop build keeps its preferences.

#include <string>

namespace engine {

// $XDG_DATA_HOME/bottle-range/prefs.sqlite when XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/bottle-range/prefs.sqlite (HOME from the password database when unset).
// With no home at all: bottle-range/prefs.sqlite relative to the working folder.
std::string defaultPrefsPath();

}  // namespace engine
