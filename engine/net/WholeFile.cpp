/*
 * Replaces a file in one step by filling a temporary neighbour and renaming it over the target. A
 * failure after the temporary exists removes it and is reported through the error string.
 */
#include "engine/net/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    // Made in the target's own folder, since rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    Fd file;
    file.fd = mkstemp(temp.data());
    if (file.fd < 0) {
        error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    const auto fail = [&](const char* what) {
        // The message is built first because remove may change errno.
        error = std::string(what) + " " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        // write may take only a part: 4 of 10 bytes leaves 6 for the next pass.
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; a copy of a document is as readable as any other file.
    if (fchmod(file.fd, 0644) != 0 || fsync(file.fd) != 0) return fail("cannot flush");
    if (close(file.fd) != 0) {
        // Keeps the destructor from closing the same descriptor number twice.
        file.fd = -1;
        return fail("cannot close");
    }
    file.fd = -1;
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    return true;
}

}  // namespace engine
