// The text store: which language a run starts in, what a missing word or a damaged word file
// shows, what setting and selecting a language do to the store and to the labels.

#include "engine/text/TextStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"
#include "tests/support/Words.h"

namespace {

using engine::SupportedLanguages;
using engine::TextStore;

// In a PO file the entry with an empty id is the header, which names the charset. The doubled
// backslash leaves a literal \n escape inside the quoted PO string; the line breaks after it are
// real ones.
constexpr const char* kHeader =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// A world with a store in memory; `stored` is put under the store's key first.
struct StoreRun {
    // `world` must stay ahead of `prefs`, whose initialiser uses it. The world's services take
    // over the preferences object, and `prefs` is only a reference to it.
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
};

TEST(TextStoreLanguage, TheStoredChoiceElseTheDeviceLanguageElseEnglish) {
    struct Case {
        const char* name;
        std::optional<int> storedInt;
        const char* storedText;
        const char* locale;
        SupportedLanguages expected;
        int storedAfter;  // INT_MIN: a text stays stored
        const char* logged;
    };
    // A stored value that cannot be used leads to English, not to the device's language: 999 on a
    // German device gives English. It is also left in place, so 999 is still stored afterwards.
    const Case cases[] = {
        {"new install, German device", std::nullopt, nullptr, "de_DE.UTF-8",
         SupportedLanguages::German, -1, nullptr},
        {"new install, POSIX locale", std::nullopt, nullptr, "C.UTF-8", SupportedLanguages::English,
         -1, nullptr},
        {"new install, unspoken language", std::nullopt, nullptr, "fa_IR",
         SupportedLanguages::English, -1, nullptr},
        {"Bokmål device", std::nullopt, nullptr, "nb_NO.UTF-8", SupportedLanguages::Norwegian, -1,
         nullptr},
        {"Nynorsk device", std::nullopt, nullptr, "nn_NO", SupportedLanguages::Norwegian, -1,
         nullptr},
        {"Brazilian device", std::nullopt, nullptr, "pt_BR", SupportedLanguages::Portuguese, -1,
         nullptr},
        {"stored Thai beats the device", 36, nullptr, "de_DE", SupportedLanguages::Thai, 36,
         nullptr},
        {"stored -1 follows the device", -1, nullptr, "ja_JP", SupportedLanguages::Japanese, -1,
         nullptr},
        {"stored 999", 999, nullptr, "de_DE", SupportedLanguages::English, 999, "999"},
        {"stored 2, a code no language has", 2, nullptr, "de_DE", SupportedLanguages::English, 2,
         "not one the game speaks"},
        {"stored text", std::nullopt, "Thai", "de_DE", SupportedLanguages::English, INT_MIN,
         "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun run;
        // The stored value has to be there before the store is installed, because installing is
        // what picks the starting language.
        if (c.storedInt) run.prefs.setInt(TextStore::kSaveKey, *c.storedInt);
        if (c.storedText != nullptr) run.prefs.setString(TextStore::kSaveKey, c.storedText);
        engine::log::Capture log;
        TextStore& store = test_support::installGameWords(run.world, c.locale);
        EXPECT_EQ(store.currentLanguage(), c.expected);
        // INT_MIN is also the fallback for a missing key, so the rows expecting -1 after a new
        // install pass only if -1 was really written.
        if (c.storedAfter == INT_MIN)
            EXPECT_EQ(run.prefs.getString(TextStore::kSaveKey), c.storedText);
        else
            EXPECT_EQ(run.prefs.getInt(TextStore::kSaveKey, INT_MIN), c.storedAfter);
        // An empty search text matches any message, so rows without an expected message demand
        // that no error was logged at all.
        if (c.logged != nullptr)
            EXPECT_TRUE(log.contains(c.logged, engine::log::Level::Error)) << log.text();
        else
            EXPECT_FALSE(log.contains("", engine::log::Level::Error)) << log.text();
    }
}

TEST(TextStoreLanguage, SettingStoresAndRetextsEveryLabelThatNamesAWordSelectingDoesNeither) {
    StoreRun run;
    TextStore& store = test_support::installGameWords(run.world);
    // A page without any list of its texts: the store finds its labels itself.
    engine::GameObject& page = run.world.createObject("Page");
    auto& play = run.world.createObject("Play", &page).addComponent<engine::Text>();
    play.word = "PlayID";
    auto& name = run.world.createObject("Name", &page).addComponent<engine::Text>();
    name.text = "Ruvel";  // typed by the player: no word
    engine::GameObject& hidden = run.world.createObject("Hidden", &page);
    auto& back = hidden.addComponent<engine::Text>();
    back.word = "BackID";
    hidden.setActive(false);
    // The words are assigned after the components were added; by the end of one frame the label
    // must show its word's text.
    run.world.step(1.0f / 60.0f);
    EXPECT_EQ(play.text, "Play");

    ASSERT_TRUE(store.selectLanguageByNumber(14));  // Japanese, in memory only
    EXPECT_EQ(store.currentLanguage(), SupportedLanguages::Japanese);
    EXPECT_EQ(play.text, "Play");
    // The key still holds the -1 written at installation, so the next run would follow the device
    // again.
    EXPECT_EQ(run.prefs.getInt(TextStore::kSaveKey), -1);

    // Setting does both things selecting does not: it writes the language's code, 30, and gives
    // new text to the labels that name a word, even on an inactive object.
    store.setCurrentLanguage(SupportedLanguages::Russian);
    EXPECT_EQ(run.prefs.getInt(TextStore::kSaveKey), 30);
    EXPECT_EQ(play.text, "Играть");
    EXPECT_EQ(back.text, "Назад") << "inactive pages are re-texted too";
    EXPECT_EQ(name.text, "Ruvel");

    engine::log::Capture log;
    // 30 is the code just stored for Russian, yet it is refused here: the numbers this method
    // takes are not the stored codes. A refused number leaves the current language alone.
    for (int n : {-1, 30, 999}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(store.selectLanguageByNumber(n));
        EXPECT_EQ(store.currentLanguage(), SupportedLanguages::Russian);
    }
    EXPECT_TRUE(log.contains("no language number 30", engine::log::Level::Error)) << log.text();
}

// A folder of word files written by the test: English and a partial or broken German.
struct Words {
    // The folder lives as long as this object, so it is declared before the run whose store reads
    // from it. Files go under `texts/`, while the store is given the folder above.
    test_support::TempDir dir;
    void write(const std::string& tag, const std::string& body) {
        dir.write("texts/" + tag + ".po", body);
    }
};

TEST(TextStoreWords, AMissingWordShowsItsEnglishAndIsLoggedOnceAnUnknownOneShowsItsId) {
    Words words;
    words.write("en",
                std::string(kHeader) +
                    "msgid \"PlayID\"\nmsgstr \"Play\"\n\nmsgid \"BackID\"\nmsgstr \"Back\"\n");
    words.write("de", std::string(kHeader) +
                          "msgid \"PlayID\"\nmsgstr \"Spielen\"\n\n"
                          "#, fuzzy\nmsgid \"BackID\"\nmsgstr \"Zurück?\"\n");
    StoreRun run;
    // The region is not needed for a match: de_AT is served by de.po.
    TextStore& store = TextStore::install(run.world, "de_AT", {words.dir.path()});
    engine::log::Capture log;
    EXPECT_EQ(store.text("PlayID"), "Spielen");
    EXPECT_EQ(store.text("BackID"), "Back") << "a fuzzy entry is no translation";
    EXPECT_EQ(store.text("BackID"), "Back");
    EXPECT_EQ(store.text("NoSuchID"), "NoSuchID");
    const std::string& text = log.text();
    // The first and last occurrence are the same position only if the id does not appear a second
    // time, although it was looked up twice.
    EXPECT_EQ(text.find("'BackID'"), text.rfind("'BackID'")) << "logged once: " << text;
    EXPECT_TRUE(log.contains("'NoSuchID' is in no language", engine::log::Level::Error));
}

TEST(TextStoreWords, ADamagedOrMissingWordFileShowsEnglishAndIsLogged) {
    const struct {
        const char* name;
        const char* german;  // null: no file
        const char* logged;
    } cases[] = {
        {"missing file", nullptr, "no such file"},
        {"unterminated string", "msgid \"PlayID\"\nmsgstr \"Spiel\n", "de.po:"},
        {"unknown keyword", "msgid \"PlayID\"\nmsgstring \"Spielen\"\n", "de.po:"},
        {"duplicate id", "msgid \"PlayID\"\nmsgstr \"A\"\nmsgid \"PlayID\"\nmsgstr \"B\"\n",
         "duplicate"},
        {"not UTF-8",
         "msgid \"PlayID\"\nmsgstr \"Spi\xff\xfe"
         "len\"\n",
         "de.po:"},
        {"random bytes", "\x01\x02\x03 msgid \xc3 \"", "de.po:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Words words;
        words.write("en", std::string(kHeader) + "msgid \"PlayID\"\nmsgstr \"Play\"\n");
        // A null leaves de.po absent, which is a different case from a file that exists but cannot
        // be parsed. English is intact in every row, so there is always a word to fall back on.
        if (c.german != nullptr) words.write("de", std::string(kHeader) + c.german);
        StoreRun run;
        // Unlike in the test above, the capture starts before the installation, so that errors
        // from reading the German file at that point are caught too.
        engine::log::Capture log;
        TextStore& store = TextStore::install(run.world, "de_DE", {words.dir.path()});
        // The choice of language does not depend on its file being readable: German stays current
        // and only the words come from English.
        EXPECT_EQ(store.currentLanguage(), SupportedLanguages::German);
        // One bad entry discards the whole file. In the duplicate row neither "A" nor "B" is
        // shown, but the English "Play".
        EXPECT_EQ(store.text("PlayID"), "Play");
        EXPECT_TRUE(log.contains("German cannot be read", engine::log::Level::Error)) << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

}  // namespace
