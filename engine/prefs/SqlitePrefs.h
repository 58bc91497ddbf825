#pragma once
// Prefs kept in an SQLite file (the system libsqlite3). Reads come from a copy loaded at open;
// every set is its own committed, fsynced transaction (WAL journal, synchronous=FULL) before it
// returns whenever the file can be written.
//
// One store, one writer: open() takes an exclusive lock on the store (a "<path>.lock" file
// beside it, see StoreLock.h) and holds it until the object goes. A store another running game
// holds is neither read nor written: access() says HeldElsewhere and the caller is expected to
// stop.
//
// open() never returns null for a data problem. A file at the path that is not an SQLite
// database, fails PRAGMA integrity_check, or holds a schema that is not this store's is never
// overwritten: it is renamed, with its -wal/-shm/-journal files, to
// "<path>.corrupt-YYYYMMDDTHHMMSSZ" (plus "-N" when that name is taken), a fresh store is
// created at the path and an error is logged saying where the old file went. A -journal left by
// an interrupted transaction is rolled back first, as SQLite intends.
//
// A store that exists but cannot be written (a read-only folder, a full disk) is read as it is
// and played with (ReadOnly); with no store and none can be made the values are defaults
// (MemoryOnly). Either way the changes wait in memory, reads see them, and retryPending() (and
// the destructor) try to save them again. A save never waits longer than kWriteBusyTimeoutMs
// for another program's write lock: the change waits instead.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsMap.h"
#include "engine/prefs/SavedPrefs.h"
#include "engine/prefs/StoreLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs final : public SavedPrefs {
public:
    enum class Access {
        ReadWrite,      // changes are saved to the file as they are made
        ReadOnly,       // the values were read from the file, which cannot be written now
        MemoryOnly,     // there is no file to read and none can be made: defaults
        HeldElsewhere,  // another running game holds the store; nothing was read or written
    };

    // Creates missing parent folders. Never returns null.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path);

    // Makes a last try to save waiting changes, then lets the store go.
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // Tries again to save the changes that wait, reopening the file when it is not open. Does
    // nothing when nothing waits. Call it now and then (the game does twice a second).
    void retryPending() override;
    bool hasUnsavedChanges() const override { return !pending_.empty(); }
    // True while changes cannot be saved for a reason that will not pass by itself: the file
    // cannot be written, or the last save failed for a reason other than another program
    // holding the file for a moment. The player should be told.
    bool savesFailing() const override;
    // What stands in the way of saving ("" when nothing does).
    const std::string& saveProblem() const override { return problem_; }

    Access access() const;
    // True while changes reach the file as they are made.
    bool isPersistent() const { return db_ != nullptr; }
    bool heldElsewhere() const override { return heldElsewhere_; }
    std::string whereHeld() const override { return "on " + path_; }
    const std::string& path() const override { return path_; }
    // Where open() moved a damaged or foreign file found at path(), if it did.
    std::optional<std::string> movedAsidePath() const { return movedAside_; }

    // The schema version kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = 1;
    // How long a save made during play waits for another program's write lock (ms) before the
    // change waits for a later try instead, so no frame stalls on it.
    static constexpr int kWriteBusyTimeoutMs = 3;
    // How long opening and closing wait for it (ms): neither happens during a frame.
    static constexpr int kOpenBusyTimeoutMs = 2000;

private:
    // Where the values in memory came from.
    enum class Loaded {
        Nothing,   // not read from any file (defaults plus this run's changes)
        File,      // read from the file, or the file was made by this store
        Snapshot,  // read without the file's WAL (the folder could not take SQLite's index)
    };

    explicit SqlitePrefs(std::string path);

    // Opens the file for writing unless it is open: takes the lock, reads (or repairs or moves
    // aside) the file when its values are not loaded yet, sets the connection up. False with
    // the reason noted when it cannot.
    bool connect(int busyTimeoutMs);
    void disconnect();
    // At open, when the file cannot be read normally: reads its last checkpointed state.
    void readSnapshot();
    // Replaces the values in memory with the file's, keeping this run's waiting changes on top.
    void adoptFileValues(prefs_detail::PrefsMap fileValues);

    // Saves one change (after any older waiting ones) or keeps it waiting.
    void save(std::string_view key, Change value) override;
    // Writes every waiting change, in one transaction when there are several. False (all kept)
    // when it fails.
    bool flushPending();
    // Writes one change through the reused statements; SQLite's result code.
    int writeOne(std::string_view key, const Change& value);
    void noteSaved();
    // A write that failed with SQLite's `rc` and `message`.
    void noteFailure(int rc, const std::string& message);
    void noteProblem(std::string problem, bool passing);
    // Logs the problem unless it is the one logged last (retries would repeat it every time).
    void reportProblem();

    std::string path_;
    std::optional<std::string> movedAside_;
    prefs_detail::StoreLock lock_;  // released after the destructor closes the connection
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Change, std::less<>> pending_;
    Loaded loaded_ = Loaded::Nothing;
    bool heldElsewhere_ = false;
    bool damagedInPlace_ = false;  // a damaged file that could not be moved aside: never written
    std::string problem_;
    bool problemPasses_ = false;  // the problem is another program's brief hold on the file
    std::string logged_;          // the problem last logged
};

}  // namespace engine
