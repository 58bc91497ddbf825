#pragma once
// Prefs kept on the device beyond the run, whatever keeps them: an SQLite file on the desktop
// (SqlitePrefs), the browser's IndexedDB in the page (BrowserPrefs). What the game does with its
// player's store (retrying changes that wait, telling the player when saving fails, turning a
// second game away) is written once against this.

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"

namespace engine {

class SavedPrefs : public Prefs {
public:
    // Tries again to save the changes that wait, and takes note of those saved meanwhile. Does
    // nothing when nothing waits. Call it now and then (the game does twice a second).
    virtual void retryPending() = 0;
    virtual bool hasUnsavedChanges() const = 0;
    // True while changes cannot be saved for a reason that will not pass by itself. The player
    // should be told.
    virtual bool savesFailing() const = 0;
    // What stands in the way of saving ("" when nothing does).
    virtual const std::string& saveProblem() const = 0;
    // Another running game holds the store: nothing was read or written, the caller stops.
    virtual bool heldElsewhere() const = 0;
    // Where that game runs, as a message puts it after "is already running": "on" and the
    // file's path on the desktop, "in another tab of this browser" in a page.
    virtual std::string whereHeld() const = 0;
    // Where the store is kept, for messages.
    virtual const std::string& path() const = 0;
};

// The device's store for `path`: SqlitePrefs on the desktop (and under Node.js), BrowserPrefs in
// a page. Never null.
std::unique_ptr<SavedPrefs> openSavedPrefs(const std::string& path);

}  // namespace engine
