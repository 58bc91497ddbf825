#pragma once
// The words the interface shows, in the current language: one gettext file per language,
// texts/<tag>.po in the asset folders (texts/en.po holds every word id with its English, so a
// new word needs only that entry; a language that lacks it shows the English, logged once).
//
// At first use the store reads English and its current language: the stored choice
// (kSaveKey), else the device language when the game speaks it, else English. A missing
// choice is then stored as -1 ("follow the device"); an unreadable one is logged and left as
// it is. A language whose file is missing or damaged is logged and shows English.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/Languages.h"
#include "engine/text/PoFile.h"

namespace engine {

class World;

class TextStore {
public:
    static constexpr std::string_view kSaveKey = "LanguageSaveFile";
    static constexpr std::int32_t kNoChoice = -1;

    // Installs the store in `world`. Its words come from the asset folders of the world's scene
    // manager, looked up at first use; `locale` is the device's ("de_DE.UTF-8").
    static TextStore& install(World& world, std::string locale = std::string(deviceLocale()));
    static TextStore* find(World& world);
    // The word `id` in the current language of the living world's store; `id` itself when
    // there is no store or no language has the word.
    static std::string word(std::string_view id);

    TextStore(World& world, std::string locale);

    // The word in the current language, else its English, else `id` itself.
    const std::string& text(std::string_view id);
    bool has(std::string_view id);

    SupportedLanguages currentLanguage();
    const Language& current() { return languageOf(currentLanguage()); }
    // Makes `language` current, stores it under kSaveKey and re-texts every marked text
    // (LocalizedText) of the world.
    void setCurrentLanguage(SupportedLanguages language);
    // Makes language number `n` current in memory only: nothing is stored or re-texted. False
    // (and logged) for a number outside 0..29.
    bool selectLanguageByNumber(int n);
    // Sets each marked text of the world to its word.
    void retextMarked();
    // Grows by one at every change of the current language.
    int changes() const { return changes_; }

private:
    void start();
    // The words of a language, read on first use; empty when its file is missing or damaged.
    const WordMap& wordsOf(SupportedLanguages language);
    void makeCurrent(SupportedLanguages language);

    World& world_;
    std::string locale_;
    bool started_ = false;
    SupportedLanguages current_ = SupportedLanguages::English;
    int changes_ = 0;
    std::unordered_map<std::int32_t, WordMap> loaded_;
    std::unordered_set<std::string> missing_;     // "<tag>/<id>", each logged once
    std::unordered_set<std::string> unknownIds_;  // ids no language has, shown as themselves
};

}  // namespace engine
