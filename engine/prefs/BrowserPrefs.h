#pragma once
// Prefs kept in the browser's storage (IndexedDB) by the page. Reads come from a copy loaded
// before the game starts (the page reads the store before main runs). A page has no threads and
// IndexedDB has no synchronous writes, so every set starts its own durable write and returns: the
// change is traced with saved false, and traced again with saved true once the browser reports
// the write committed to disk (noticed by retryPending()). A change made before a reload is
// there after it once it was traced saved.
//
// A store that cannot be read (no IndexedDB, storage switched off) is never written: the game
// plays on defaults and savesFailing() says so, rather than writing defaults over progress it
// could not see. A write the browser refuses (the quota is full) is tried again by
// retryPending(). Another tab of the game holding the store is heldElsewhere().

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/AsyncStore.h"
#include "engine/prefs/PrefsMap.h"
#include "engine/prefs/SavedPrefs.h"

namespace engine {

class BrowserPrefs final : public SavedPrefs {
public:
    // What the page found before main ran.
    struct Opening {
        bool heldElsewhere = false;  // another tab holds the store
    };

    // `name` is the store's name within the browser's storage (its path on the desktop).
    static std::unique_ptr<BrowserPrefs> open(std::string name,
                                              std::unique_ptr<prefs_detail::AsyncStore> store,
                                              Opening opening);

    ~BrowserPrefs() override;
    BrowserPrefs(const BrowserPrefs&) = delete;
    BrowserPrefs& operator=(const BrowserPrefs&) = delete;

    // Takes note of the writes committed since the last call (tracing them saved) and starts
    // again those that failed or could not start.
    void retryPending() override;
    // True while any change is not known to be on disk, writes in flight included.
    bool hasUnsavedChanges() const override { return !pending_.empty(); }
    bool savesFailing() const override { return !problem_.empty(); }
    const std::string& saveProblem() const override { return problem_; }
    bool heldElsewhere() const override { return heldElsewhere_; }
    std::string whereHeld() const override { return "in another tab of this browser"; }
    const std::string& path() const override { return name_; }
    // False when the store could not be read (nothing is ever written then).
    bool isReadable() const { return readable_; }

private:
    // A change not known to be on disk, and the write carrying it (0: none under way).
    struct Waiting {
        Change value;
        std::uint64_t ticket = 0;
    };

    BrowserPrefs(std::string name, std::unique_ptr<prefs_detail::AsyncStore> store);

    // Starts the change's own durable write (none while the store is unreadable or held).
    void save(std::string_view key, Change value) override;
    // Starts the write of `waiting` under `key`; false (problem noted) when it could not start.
    bool startWrite(const std::string& key, Waiting& waiting);
    void noteProblem(std::string problem);

    std::string name_;
    std::unique_ptr<prefs_detail::AsyncStore> store_;
    std::map<std::string, Waiting, std::less<>> pending_;
    // Writes overtaken by a later change of their key, still to be heard from (and forgotten).
    std::map<std::uint64_t, std::string> overtaken_;
    bool readable_ = false;
    bool heldElsewhere_ = false;
    std::string problem_;
};

}  // namespace engine
