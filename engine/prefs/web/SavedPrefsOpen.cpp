// In a page the store is the browser's; under Node.js (the headless runs of the browser build)
// there is a real file system, and the desktop's SQLite file on it.
#include <filesystem>
#include <system_error>

#include "IndexedDbStore.h"
#include "engine/log/Log.h"
#include "engine/prefs/BrowserPrefs.h"
#include "engine/prefs/SavedPrefs.h"
#include "engine/prefs/SqlitePrefs.h"

namespace engine {

std::unique_ptr<SavedPrefs> openSavedPrefs(const std::string& path) {
    using prefs_detail::PageStore;
    const PageStore found = prefs_detail::pageStore();
    if (found == PageStore::Absent) return SqlitePrefs::open(path);
    // The store is not a file here, but what is kept beside it (downloaded documents, in the
    // page's memory) expects its folder, as on the desktop.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (const std::string note = prefs_detail::pageStoreNote(); !note.empty()) {
        log::warn("prefs: " + note);
    }
    return BrowserPrefs::open(path, prefs_detail::makeIndexedDbStore(path),
                              {.heldElsewhere = found == PageStore::HeldElsewhere});
}

}  // namespace engine
