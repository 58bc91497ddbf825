// The shipped word files: each passes msgfmt's checks, speaks only of words English has, keeps
// the placeholders of each word, and every word a scene, prefab or advert names is in English.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/text/Languages.h"
#include "engine/text/PoFile.h"

namespace {

namespace fs = std::filesystem;

std::string textsDir() {
    return std::string(BR_TEST_ASSET_DIR) + "/texts/";
}

// A file that fails to parse is reported through EXPECT, which doesn't stop the test, and comes
// back as an empty map, so callers go on with no words.
engine::WordMap read(const std::string& tag) {
    std::string error;
    auto words = engine::readPoFile(textsDir() + tag + ".po", error);
    EXPECT_TRUE(words.has_value()) << error;
    return words.value_or(engine::WordMap{});
}

// The "{0}" and "{n}" marks the game fills in.
std::multiset<std::string> placeholders(const std::string& text) {
    // A multiset counts repeats but ignores order: "{0} of {1}" equals "{1} of {0}" but not "{0}
    // of {0}". The closing brace must stand two places after the opening one, so "{10}" is not
    // collected.
    std::multiset<std::string> found;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
        if (at + 2 < text.size() && text[at + 2] == '}') found.insert(text.substr(at, 3));
    return found;
}

TEST(ShippedWords, EveryLanguageFilePassesMsgfmtAndTranslatesEnglishWordsOnly) {
    const engine::WordMap english = read("en");
    // Stops here if English came back empty or cut short, since every check below compares against
    // it.
    ASSERT_GT(english.size(), 100u);
    for (const engine::Language& language : engine::languages()) {
        const std::string tag(language.tag);
        SCOPED_TRACE(tag);
        const std::string path = textsDir() + tag + ".po";
        ASSERT_TRUE(fs::exists(path));
        const std::string check = "msgfmt --check -o /dev/null '" + path + "'";
        // Needs msgfmt on the path of the machine running the tests; a missing tool gives a
        // nonzero result and fails here too.
        EXPECT_EQ(std::system(check.c_str()), 0) << check;  // NOLINT(cert-env33-c): the tool
        const engine::WordMap words = read(tag);
        for (const auto& [id, text] : words) {
            SCOPED_TRACE(id);
            auto en = english.find(id);
            ASSERT_NE(en, english.end()) << "not a word of en.po";
            EXPECT_EQ(placeholders(text), placeholders(en->second)) << text;
        }
        // The loop has shown that each id exists in English, so equal sizes mean the two files
        // hold exactly the same ids.
        EXPECT_EQ(words.size(), english.size()) << "a word left in English";
    }
}

TEST(ShippedWords, EveryWordAScreenNamesIsInEnglish) {
    const engine::WordMap english = read("en");
    // "word" in a label, "buttonWord", "taglineWord", ... in the house adverts.
    const std::string key = "ord\": \"";
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(BR_TEST_ASSET_DIR))) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string json((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (std::size_t at = json.find(key); at != std::string::npos;
             at = json.find(key, at + 1)) {
            // The search key leaves out the first letter so that one pass finds both "word" and
            // "buttonWord"; this check then drops names such as "record", where a "c" comes before
            // "ord".
            if (at == 0 || (json[at - 1] != 'w' && json[at - 1] != 'W')) continue;
            const std::size_t start = at + key.size();
            const std::string id = json.substr(start, json.find('"', start) - start);
            ++named;
            EXPECT_TRUE(english.contains(id)) << entry.path() << " names the word " << id;
        }
    }
    // Without a minimum, a wrong folder or a changed JSON layout would find no names and pass.
    EXPECT_GT(named, 100);
}

}  // namespace
