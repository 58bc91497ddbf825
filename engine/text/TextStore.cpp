/*
 * Looks up interface words by id in the current language, falling back to English and then to the
 * id itself. Public lookups and language changes first go through start, which settles the
 * language once from the stored choice, the locale or English. wordsOf then reads each language's
 * file when it is first needed and keeps the result, so lookups share one cache. The static
 * helpers reach the store through the world's services and still give a text when there is none.
 */
#include "engine/text/TextStore.h"

#include <climits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr std::string_view kFolder = "texts/";
}

// Prefs must already be among the world's services, because start runs here and only once; a store
// added later would not be consulted for the choice. The reference stays good after the move,
// since only the pointer's ownership passes to the services.
TextStore& TextStore::install(World& world, std::string locale, AssetFolders folders) {
    auto store = std::make_unique<TextStore>(world, std::move(locale), std::move(folders));
    TextStore& ref = *store;
    ref.start();
    // Labels know the store only as their source of words.
    world.services().provide<WordSource>(std::move(store));
    return ref;
}

// Gives null when the world's word source is of another type.
TextStore* TextStore::find(World& world) {
    return dynamic_cast<TextStore*>(world.services().find<WordSource>());
}

std::string TextStore::word(std::string_view id) {
    World* world = World::tryCurrent();
    TextStore* store = world != nullptr ? find(*world) : nullptr;
    return store != nullptr ? store->text(id) : std::string(id);
}

std::string TextStore::wordOr(std::string_view id, std::string_view fallback) {
    World* world = World::tryCurrent();
    TextStore* store = world != nullptr ? find(*world) : nullptr;
    return store != nullptr && store->has(id) ? store->text(id) : std::string(fallback);
}

std::string TextStore::fillIn(std::string_view pattern,
                              std::initializer_list<std::string_view> args) {
    std::string out(pattern);
    std::size_t n = 0;
    for (std::string_view arg : args) {
        std::string mark(1, '{');
        mark.append(std::to_string(n++)).append(1, '}');
        // The search resumes after the inserted text, so an argument containing its own mark
        // cannot loop forever. With "{1} of {0}" and the arguments 3 and 7, the first pass gives
        // "{1} of 3" and the second "7 of 3".
        for (std::size_t at = out.find(mark); at != std::string::npos;
             at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

TextStore::TextStore(World& world, std::string locale, AssetFolders folders)
    : world_(world), locale_(std::move(locale)), folders_(std::move(folders)) {}

void TextStore::start() {
    if (started_) return;
    started_ = true;
    Prefs* prefs = world_.services().find<Prefs>();
    std::optional<SupportedLanguages> chosen;
    if (prefs != nullptr && prefs->hasKey(kSaveKey)) {
        // Two defaults tell a stored integer from a value of another type.
        const int stored = prefs->getInt(kSaveKey, INT_MIN);
        // A value of another type returns whichever default is passed, so it reads as INT_MIN and
        // then INT_MAX. A stored 10 passes on the first read, and a stored INT_MIN on the second.
        const bool isInt = stored != INT_MIN || prefs->getInt(kSaveKey, INT_MAX) == INT_MIN;
        if (!isInt) {
            log::error("stored language is not a number: showing English");
            chosen = SupportedLanguages::English;
        } else if (stored != kNoChoice) {
            chosen = supportedLanguage(stored);
            if (!chosen) {
                log::error("stored language " + std::to_string(stored) +
                           " is not one the game speaks: showing English");
                chosen = SupportedLanguages::English;
            }
        }
    } else if (prefs != nullptr) {
        // The next run finds this -1, leaves the choice empty and lets the locale decide again.
        prefs->setInt(kSaveKey, kNoChoice);
    }
    if (!chosen) chosen = languageOfLocale(locale_);
    makeCurrent(chosen.value_or(SupportedLanguages::English));
}

const WordMap& TextStore::wordsOf(SupportedLanguages language) {
    const auto key = static_cast<std::int32_t>(language);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    const std::string relative =
        std::string(kFolder) + std::string(languageOf(language).tag) + ".po";
    std::string path;
    if (!folders_.empty()) {
        path = findAssetPath(folders_, relative);
    } else if (SceneManager* scenes = world_.services().find<SceneManager>()) {
        path = scenes->assets().resolve(relative);
    } else {
        // This empty map is not put in the cache, so a later call tries again.
        static const WordMap kNone;  // no words yet: read once the world has its scenes
        return kNone;
    }
    // The entry is made before the read, so a file that fails leaves an empty map behind and is
    // neither read nor logged again. References into loaded_ survive later insertions, which lets
    // text hold two languages' maps at once.
    WordMap& words = loaded_[key];
    std::string error;
    if (auto read = readPoFile(path, error))
        words = std::move(*read);
    else
        log::error("the words of " + std::string(languageOf(language).englishName) +
                   " cannot be read, showing English: " + error);
    return words;
}

// Compares before assigning, so choosing the current language again leaves changes_ as it was.
void TextStore::makeCurrent(SupportedLanguages language) {
    if (language != current_) ++changes_;
    current_ = language;
}

const std::string& TextStore::text(std::string_view id) {
    start();
    const Language& lang = languageOf(current_);
    const std::string key(id);
    const WordMap& words = wordsOf(current_);
    if (auto it = words.find(key); it != words.end()) return it->second;
    const WordMap& english = wordsOf(SupportedLanguages::English);
    auto it = english.find(key);
    const bool inEnglish = it != english.end();
    // The insertion succeeds only the first time for a language and id, which limits the log to
    // one line for each pair, such as "de/" plus the id.
    if (missing_.insert(std::string(lang.tag) + "/" + key).second) {
        if (inEnglish)
            log::warn("word '" + key + "' has no " + std::string(lang.englishName) +
                      " text: showing English");
        else
            log::error("word '" + key + "' is in no language");
    }
    if (inEnglish) return it->second;
    // Kept so the reference stays valid: the id stands for its own text.
    return *unknownIds_.insert(key).first;
}

// Asks the English file alone, which relies on its holding every id.
bool TextStore::has(std::string_view id) {
    start();
    return wordsOf(SupportedLanguages::English).contains(std::string(id));
}

// May read every language's file on the first call; the scan stops at the first match.
bool TextStore::saysInAnyLanguage(std::string_view id, std::string_view text) {
    start();
    if (text == id) return true;
    const std::string key(id);
    for (const Language& language : languages()) {
        const WordMap& words = wordsOf(language.code);
        if (auto it = words.find(key); it != words.end() && it->second == text) return true;
    }
    return false;
}

SupportedLanguages TextStore::currentLanguage() {
    start();
    return current_;
}

void TextStore::setCurrentLanguage(SupportedLanguages language) {
    // Settling first matters: otherwise the next lookup would run start and replace this language
    // with the one it works out.
    start();
    makeCurrent(language);
    if (Prefs* prefs = world_.services().find<Prefs>())
        prefs->setInt(kSaveKey, static_cast<std::int32_t>(language));
    // Comes after makeCurrent, since text looks words up by the language current at the time of
    // the call.
    retextMarked();
}

bool TextStore::selectLanguageByNumber(int n) {
    start();
    if (n < 0 || n >= kLanguageCount) {
        log::error("no language number " + std::to_string(n));
        return false;
    }
    makeCurrent(languages()[static_cast<std::size_t>(n)].code);
    return true;
}

void TextStore::retextMarked() {
    world_.forEachObject([](GameObject& object) {
        for (std::size_t i = 0; i < object.componentCount(); ++i)
            if (auto* label = dynamic_cast<Text*>(&object.component(i))) label->retext();
    });
}

}  // namespace engine
