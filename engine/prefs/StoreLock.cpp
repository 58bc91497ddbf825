#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::prefs_detail {
namespace {

// Opens `path` for locking only (read access is enough for flock). -1 with errno on failure.
int openForLock(const std::string& path, bool create) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

enum class Try { Taken, Busy, Failed };

// Locks `fd` without waiting; on Busy or Failed the descriptor is closed and `error` set.
Try lockNow(int fd, const std::string& path, std::string& error) {
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Try::Taken;
    const int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) return Try::Busy;
    error = "cannot lock " + path + ": " + std::strerror(lockErrno);
    return Try::Failed;
}

}  // namespace

StoreLock::Outcome StoreLock::acquire(const std::string& storePath, std::string& error) {
    const auto elsewhere = [&](const std::string& locked) {
        release();
        error = storePath + " is in use by another running game (it holds " + locked + ")";
        return Outcome::HeldElsewhere;
    };
    std::string lockFileError;
    if (lockFileFd_ < 0) {
        const std::string lockPath = lockPathFor(storePath);
        const int fd = openForLock(lockPath, /*create=*/true);
        if (fd < 0) {
            lockFileError = "cannot make " + lockPath + ": " + std::strerror(errno);
        } else {
            switch (lockNow(fd, lockPath, lockFileError)) {
                case Try::Taken:
                    lockFileFd_ = fd;
                    break;
                // Holding the store already, this is a game that found the lock file free and
                // is about to find the store taken: try again later rather than give way.
                case Try::Busy:
                    if (storeFd_ < 0) return elsewhere(lockPath);
                    break;
                case Try::Failed:
                    break;
            }
        }
    }
    if (storeFd_ < 0) {
        // No store yet (it is made under the lock file) or one this process cannot open: the
        // lock file is then all there is to hold.
        const int fd = openForLock(storePath, /*create=*/false);
        if (fd >= 0) {
            std::string storeError;
            switch (lockNow(fd, storePath, storeError)) {
                case Try::Taken:
                    storeFd_ = fd;
                    break;
                case Try::Busy:
                    return elsewhere(storePath);
                case Try::Failed:
                    if (!held()) lockFileError = storeError;
                    break;
            }
        }
    }
    if (!held()) {
        error = lockFileError;
        return Outcome::Unavailable;
    }
    return Outcome::Held;
}

void StoreLock::release() {
    // Closing drops the flock.
    if (lockFileFd_ >= 0) ::close(lockFileFd_);
    if (storeFd_ >= 0) ::close(storeFd_);
    lockFileFd_ = storeFd_ = -1;
}

}  // namespace engine::prefs_detail
