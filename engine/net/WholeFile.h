#pragma once
// Files written whole or not at all: the bytes go to a temporary file beside the target, are
// flushed to the disk, and only then take the target's name, so a crash or a full disk mid-write
// leaves the earlier file in place, never half a new one.

#include <string>
#include <string_view>

namespace engine {

// False with `error` set when the file could not be written; the target is then unchanged.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
