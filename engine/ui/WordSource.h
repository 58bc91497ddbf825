#pragma once
// Where labels find their words: the text store implements it as a service of the world, so a
// label that names a word (Text::word) shows it in the current language from its start.

#include <string>
#include <string_view>

namespace engine {

class WordSource {
public:
    virtual ~WordSource() = default;
    // The text of word `id` in the current language.
    virtual const std::string& text(std::string_view id) = 0;

protected:
    WordSource() = default;
    WordSource(const WordSource&) = default;
    WordSource& operator=(const WordSource&) = default;
};

}  // namespace engine
