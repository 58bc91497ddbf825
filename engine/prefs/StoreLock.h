#pragma once
// Internal to engine/prefs: an exclusive hold on one store for as long as the object lives, so
// two running games never write over each other's progress (each keeps the copy it read at
// start). It is an flock() on "<store>.lock" beside the store and on the store file itself when
// there is one: a game started while the folder could take no lock file holds only the store,
// and a game started later, when it can, must still see that hold. The lock file is never
// removed: removing it would let a third game lock a new file while the first holds the old one.
//
// flock locks belong to the open file, so a second StoreLock in the same process conflicts like
// a second process does, and a program started with exec does not inherit it (O_CLOEXEC).

#include <string>

namespace engine::prefs_detail {

class StoreLock {
public:
    enum class Outcome {
        Held,           // this object holds the store
        HeldElsewhere,  // another running game (or another store object) holds it
        Unavailable,    // neither the lock file nor the store could be opened: nothing to lock
    };

    StoreLock() = default;
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes, without waiting, the parts of the lock for the store at `storePath` that it does
    // not hold yet (the lock file once the folder can take it, the store once it exists). On
    // HeldElsewhere or Unavailable `error` says why; HeldElsewhere releases everything.
    Outcome acquire(const std::string& storePath, std::string& error);
    void release();
    bool held() const { return lockFileFd_ >= 0 || storeFd_ >= 0; }
    bool holdsLockFile() const { return lockFileFd_ >= 0; }

    static std::string lockPathFor(const std::string& storePath) { return storePath + ".lock"; }

private:
    int lockFileFd_ = -1;
    // Stays open until the store is closed: closing any descriptor of a database file drops the
    // locks SQLite holds on it in this process.
    int storeFd_ = -1;
};

}  // namespace engine::prefs_detail
