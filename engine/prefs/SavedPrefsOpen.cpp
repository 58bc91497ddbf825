/*
 * Ties openSavedPrefs() to the SQLite store, so callers need only SavedPrefs.h.
 */
#include "engine/prefs/SavedPrefs.h"
#include "engine/prefs/SqlitePrefs.h"

namespace engine {

std::unique_ptr<SavedPrefs> openSavedPrefs(const std::string& path) {
    return SqlitePrefs::open(path);
}

}  // namespace engine
