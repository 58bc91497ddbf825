#pragma once
// Pictures held in memory instead of the asset folder (downloaded ones), each under a name of
// its own that starts with kPrefix. An image widget whose sprite is such a name draws it; the
// drawing checks the bytes' header as it does a file's. Names are never reused, so a newer
// picture is never mistaken for a cached older one.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

class MemoryPictures {
public:
    static constexpr std::string_view kPrefix = "memory:";

    // The pictures of `world`, installed on first use.
    static MemoryPictures& of(World& world);

    // Keeps `bytes` (a PNG or JPEG file's) and returns the sprite name that draws them.
    std::string add(std::vector<unsigned char> bytes);
    // The bytes kept under `name`, or null.
    const std::vector<unsigned char>* find(std::string_view name) const;
    std::size_t size() const { return pictures_.size(); }

    static bool isMemoryName(std::string_view sprite) { return sprite.starts_with(kPrefix); }

private:
    std::unordered_map<std::string, std::vector<unsigned char>> pictures_;
    std::size_t next_ = 1;
};

}  // namespace engine
