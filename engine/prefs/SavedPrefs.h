#pragma once
// Prefs kept on the device beyond the run, whatever keeps them: an SQLite file on the desktop
// (SqlitePrefs), the browser's IndexedDB in the page (BrowserPrefs). What the game does with its
// player's store (retrying changes that wait, telling the player when saving fails, turning a
// second game away) is written once against this.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsMap.h"

namespace engine {

// Both keep every value in memory: reads never reach the store, and each change is applied there
// before the store hears of it (save()).
class SavedPrefs : public Prefs {
public:
    int getInt(std::string_view key, int defaultValue = 0) const final;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const final;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const final;
    bool hasKey(std::string_view key) const final;

    void setInt(std::string_view key, int value) final;
    void setFloat(std::string_view key, float value) final;
    void setString(std::string_view key, std::string_view value) final;
    void deleteKey(std::string_view key) final;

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

protected:
    // A change for the store: the value, or nothing for a delete.
    using Change = std::optional<prefs_detail::PrefValue>;

    SavedPrefs() = default;
    // Hands a change the values in memory already hold to the store.
    virtual void save(std::string_view key, Change value) = 0;
    // Traces a change of any type, saved or not yet.
    static void traceChange(std::string_view key, const Change& value, bool saved);

    prefs_detail::PrefsMap values_;

private:
    void change(std::string_view key, Change value);
};

// The device's store for `path`: SqlitePrefs on the desktop (and under Node.js), BrowserPrefs in
// a page. Never null.
std::unique_ptr<SavedPrefs> openSavedPrefs(const std::string& path);

}  // namespace engine
