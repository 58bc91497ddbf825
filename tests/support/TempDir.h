#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the object goes,
// even where the test took write permission away.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/br-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec)) chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of `relative` inside the folder; nothing is made, so it may name a missing one.
    std::string file(std::string_view relative) const {
        return path_ + "/" + std::string(relative);
    }
    // The same, with the folders on the way made.
    std::string newFile(std::string_view relative) const {
        const std::string p = file(relative);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        return p;
    }
    // Writes `bytes` to `relative` (folders made) and returns its path.
    std::string write(std::string_view relative, std::string_view bytes) const {
        const std::string p = newFile(relative);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    // What `relative` holds; empty when it cannot be read.
    std::string read(std::string_view relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

}  // namespace test_support
