#pragma once
// The words the interface shows, in the current language (the world's WordSource): one gettext file
// per language, texts/<tag>.po in the asset folders (texts/en.po holds every word id with its
// English, so a new word needs only that entry; a language that lacks it shows the English, logged
// once).
//
// At first use the store reads English and its current language: the stored choice
// (kSaveKey), else the device language when the game speaks it, else English. A missing
// choice is then stored as -1 ("follow the device"); an unreadable one is logged and left as
// it is. A language whose file is missing or damaged is logged and shows English.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/AssetLibrary.h"
#include "engine/text/Languages.h"
#include "engine/text/PoFile.h"
#include "engine/ui/WordSource.h"

namespace engine {

class World;

class TextStore : public WordSource {
public:
    static constexpr std::string_view kSaveKey = "LanguageSaveFile";
    static constexpr std::int32_t kNoChoice = -1;

    // Installs the store in `world` and settles its current language from the stored choice
    // and `locale`, the device's ("de_DE.UTF-8"). Its words come from `folders`, or when none
    // are given from the asset folders of the world's scene manager, read at first use.
    static TextStore& install(World& world, std::string locale = std::string(deviceLocale()),
                              AssetFolders folders = {});
    static TextStore* find(World& world);
    // The word `id` in the current language of the living world's store; `id` itself when
    // there is no store or no language has the word.
    static std::string word(std::string_view id);
    // The same, or `fallback` when no language has the word (words named by outside data).
    static std::string wordOr(std::string_view id, std::string_view fallback);
    // `pattern` with "{0}", "{1}", ... replaced by `args` in order; a translation may move them.
    static std::string fillIn(std::string_view pattern,
                              std::initializer_list<std::string_view> args);

    TextStore(World& world, std::string locale, AssetFolders folders = {});

    // The word in the current language, else its English, else `id` itself.
    const std::string& text(std::string_view id) override;
    bool has(std::string_view id);
    // True when `text` is the word `id` in any of the languages (or `id` itself): what was
    // written in one language and is read back after a change, such as a reminder's text.
    bool saysInAnyLanguage(std::string_view id, std::string_view text);

    SupportedLanguages currentLanguage();
    const Language& current() { return languageOf(currentLanguage()); }
    // Makes `language` current, stores it under kSaveKey and re-texts every label of the world
    // that names a word (Text::word).
    void setCurrentLanguage(SupportedLanguages language);
    // Makes language number `n` current in memory only: nothing is stored or re-texted. False
    // (and logged) for a number outside 0..29.
    bool selectLanguageByNumber(int n);
    // Sets each label of the world that names a word to that word.
    void retextMarked();
    // Grows by one at every change of the current language.
    int changes() const { return changes_; }

private:
    // Settles the current language, once.
    void start();
    // The words of a language, read on first use; empty when its file is missing or damaged.
    const WordMap& wordsOf(SupportedLanguages language);
    void makeCurrent(SupportedLanguages language);

    World& world_;
    std::string locale_;
    AssetFolders folders_;
    bool started_ = false;
    SupportedLanguages current_ = SupportedLanguages::English;
    int changes_ = 0;
    std::unordered_map<std::int32_t, WordMap> loaded_;
    std::unordered_set<std::string> missing_;     // "<tag>/<id>", each logged once
    std::unordered_set<std::string> unknownIds_;  // ids no language has, shown as themselves
};

}  // namespace engine
