#pragma once
// Shared by the fuzz harnesses: a private scratch folder for readers that take a path, and the
// check that stops a run on a broken promise (libFuzzer keeps the input that did it).

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run, naming the promise, so the crash report says what was broken.
[[noreturn]] inline void broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

inline void check(bool holds, const char* promise) {
    if (!holds) broken(promise);
}

// One folder per process under /tmp, removed at exit; every input is written over the same file
// so a long run leaves nothing behind.
class Scratch {
public:
    static Scratch& get() {
        static Scratch scratch;
        return scratch;
    }

    // Writes `data` to `name` in the scratch folder and returns its path.
    std::string write(std::string_view name, const std::uint8_t* data, std::size_t size) {
        const std::string path = root_ + "/" + std::string(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        check(static_cast<bool>(out), "the scratch file is written");
        return path;
    }

    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    Scratch() {
        char pattern[] = "/tmp/br-fuzz-XXXXXX";
        check(mkdtemp(pattern) != nullptr, "a scratch folder can be made");
        root_ = pattern;
    }

    std::string root_;
};

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
