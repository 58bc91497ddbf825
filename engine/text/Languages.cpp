/*
 * Holds the one table of interface languages and the lookups over it. Each lookup scans the table
 * in order and returns the row, number or code of the first match. Input that matches nothing
 * gives an empty optional, except in languageOf, which has to return a row and so falls back to
 * English. The string deviceLocale picks from the environment is in the form languageOfLocale
 * takes apart.
 */
#include "engine/text/Languages.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace engine {
namespace {

using L = SupportedLanguages;

// A row's position is its language number, so English must stay at index 6 to agree with
// kEnglishNumber; a row added ahead of it shifts every later number.
constexpr std::array<Language, kLanguageCount> kLanguages{{
    {L::Afrikaans, "Afrikaans", "Afrikaans", "af"},
    {L::Arabic, "Arabic", "العربية", "ar", true},
    {L::Bulgarian, "Bulgarian", "Български", "bg"},
    {L::Chinese, "Chinese", "简体中文", "zh"},
    {L::Danish, "Danish", "Dansk", "da"},
    {L::Dutch, "Dutch", "Nederlands", "nl"},
    {L::English, "English", "English", "en"},
    {L::French, "French", "Français", "fr"},
    {L::German, "German", "Deutsch", "de"},
    {L::Greek, "Greek", "Ελληνικά", "el"},
    {L::Hungarian, "Hungarian", "Magyar", "hu"},
    {L::Icelandic, "Icelandic", "Íslenska", "is"},
    {L::Indonesian, "Indonesian", "Bahasa Indonesia", "id"},
    {L::Italian, "Italian", "Italiano", "it"},
    {L::Japanese, "Japanese", "日本語", "ja"},
    {L::Korean, "Korean", "한국어", "ko"},
    {L::Latvian, "Latvian", "Latviešu", "lv"},
    {L::Lithuanian, "Lithuanian", "Lietuvių", "lt"},
    {L::Norwegian, "Norwegian", "Norsk", "nb"},
    {L::Portuguese, "Portuguese", "Português", "pt"},
    {L::Romanian, "Romanian", "Română", "ro"},
    {L::Russian, "Russian", "Русский", "ru"},
    {L::Slovak, "Slovak", "Slovenčina", "sk"},
    {L::Slovenian, "Slovenian", "Slovenščina", "sl"},
    {L::Spanish, "Spanish", "Español", "es"},
    {L::Swedish, "Swedish", "Svenska", "sv"},
    {L::Thai, "Thai", "ไทย", "th"},
    {L::Turkish, "Turkish", "Türkçe", "tr"},
    {L::Ukrainian, "Ukrainian", "Українська", "uk"},
    {L::Vietnamese, "Vietnamese", "Tiếng Việt", "vi"},
}};

static_assert(std::is_sorted(kLanguages.begin(), kLanguages.end(),
                             [](const Language& a, const Language& b) { return a.code < b.code; }),
              "language numbers follow the order of the codes");

}  // namespace

std::span<const Language, kLanguageCount> languages() {
    return kLanguages;
}

std::optional<int> languageNumber(std::string_view englishName) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguages[static_cast<std::size_t>(i)].englishName == englishName) return i;
    return std::nullopt;
}

std::optional<int> languageNumber(SupportedLanguages code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguages[static_cast<std::size_t>(i)].code == code) return i;
    return std::nullopt;
}

// Compares as integers, so a stored number becomes an enumerator only through a matching row: 10
// gives English, while 2 falls in a gap of the enumeration and gives nothing.
std::optional<SupportedLanguages> supportedLanguage(std::int32_t code) {
    for (const Language& l : kLanguages)
        if (static_cast<std::int32_t>(l.code) == code) return l.code;
    return std::nullopt;
}

const Language& languageOf(SupportedLanguages code) {
    const std::optional<int> n = languageNumber(code);
    assert(n && "a SupportedLanguages value outside the enumeration");
    // Where asserts are compiled out, an unknown code yields the English row instead of an empty
    // optional being used as an index.
    return kLanguages[static_cast<std::size_t>(n.value_or(kEnglishNumber))];
}

// The match is case-sensitive and on the whole language part: "sv-SE" is cut at index 2 to "sv",
// while a name without a separator, such as "C", is compared entire.
std::optional<SupportedLanguages> languageOfLocale(std::string_view locale) {
    // "ll_CC.codeset@modifier": only the language part decides.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    // Norwegian Bokmål and Nynorsk and the macrolanguage all read the one Norwegian file.
    if (language == "no" || language == "nn") return SupportedLanguages::Norwegian;
    for (const Language& l : kLanguages)
        if (l.tag == language) return l.code;
    return std::nullopt;
}

std::string_view deviceLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read at start
        // The view points into the environment's own storage, so copy it before anything changes
        // the variable.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace engine
