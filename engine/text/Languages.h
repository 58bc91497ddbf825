#pragma once
// The thirty interface languages. A language number (0..29) indexes `languages()`, which is
// sorted by `SupportedLanguages`; the enumeration's values are the platform's system-language
// codes, the ones a stored choice keeps.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class SupportedLanguages : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Bulgarian = 4,
    Chinese = 6,
    Danish = 8,
    Dutch = 9,
    English = 10,
    French = 14,
    German = 15,
    Greek = 16,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
};

struct Language {
    SupportedLanguages code;
    std::string_view englishName;  // "Thai": what the language buttons pass
    std::string_view nativeName;   // "ไทย": what a language button shows
    std::string_view tag;          // "th": the word file texts/<tag>.po, the locale for breaking
    bool rightToLeft = false;
};

inline constexpr int kLanguageCount = 30;
inline constexpr int kEnglishNumber = 6;

std::span<const Language, kLanguageCount> languages();
const Language& languageOf(SupportedLanguages code);
// Numbers and codes of the supported languages; empty for anything else.
std::optional<int> languageNumber(std::string_view englishName);
std::optional<int> languageNumber(SupportedLanguages code);
std::optional<SupportedLanguages> supportedLanguage(std::int32_t code);
// The language of a POSIX locale name ("pt_BR.UTF-8", "nb_NO", "zh_TW"); empty for "C",
// "POSIX" and languages the game does not speak.
std::optional<SupportedLanguages> languageOfLocale(std::string_view locale);
// The device's language as the environment gives it: LC_ALL, else LC_MESSAGES, else LANG (the
// first of them set and not empty).
std::string_view deviceLocale();

}  // namespace engine
