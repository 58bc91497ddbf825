#pragma once
// Where the desktop build keeps an application's preferences.

#include <string>
#include <string_view>

namespace engine {

// `file` (a relative path such as "game/prefs.sqlite") under $XDG_DATA_HOME when that is set and
// absolute, else under $HOME/.local/share (HOME from the password database when unset). With no
// home at all: `file` relative to the working folder.
std::string defaultPrefsPath(std::string_view file);

}  // namespace engine
