#pragma once
// Reads a gettext .po file: the words of one language, by word id (the msgid). The header entry,
// fuzzy and obsolete entries and empty translations are left out, as msgfmt leaves them out of
// a compiled catalogue.

#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

using WordMap = std::unordered_map<std::string, std::string>;

// The words of `path`, or nothing with `error` set (the file and line of the first problem):
// a missing or unreadable file, a syntax error, a duplicate id or text that is not UTF-8. A file
// with any error is refused whole, so a half-read language never shows.
std::optional<WordMap> readPoFile(const std::string& path, std::string& error);

}  // namespace engine
