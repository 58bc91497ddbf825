// The scene table against the build list: every scene the code names is one the game can load,
// and so is every scene an authored screen or prefab names.

#include "game/state/Scenes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"

namespace {

// Compares scene names from two sources, the table in code and the authored JSON files, with the
// list in build.json. buildList reads that list afresh for each test, and authoredSceneNames walks
// a parsed document recursively to collect names. An unreadable list is recorded as a failure and
// comes back empty, so the first test checks for that before it uses the front entry. Names are
// copied into strings because the parsed document is local and ends with the function that loaded
// it.
std::vector<std::string> buildList() {
    std::string text;
    engine::JsonDoc doc;
    std::string error;
    std::vector<std::string> names;
    // Parsing is tried only if the read succeeded. The error text is filled by the parser alone,
    // so after a failed read the message ends without a reason.
    if (!engine::readTextFile(std::string(BR_TEST_ASSET_DIR) + "/build.json", text) ||
        !doc.parse(text, error)) {
        ADD_FAILURE() << "cannot read build.json " << error;
        return names;
    }
    const engine::Json scenes = doc.root().find("scenes");
    for (std::size_t i = 0; i < scenes.size(); ++i)
        names.emplace_back(scenes.at(i).asString());
    return names;
}

// An exact, case-sensitive match: a name that differs only in capitals counts as missing.
bool inBuild(const std::vector<std::string>& build, std::string_view name) {
    return std::find(build.begin(), build.end(), name) != build.end();
}

// Every scene name an authored value holds: fields named for a scene ("nextSceneName",
// "sceneToLoad") and the argument of a call that loads one.
void authoredSceneNames(engine::Json value, std::vector<std::string>& out) {
    // Array elements have no key to judge by, so they are only searched for objects further down.
    if (value.isArray()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            authoredSceneNames(value.at(i), out);
        return;
    }
    if (!value.isObject()) return;
    const engine::Json method = value.find("method");
    const engine::Json arg = value.find("arg");
    // Both members may be absent, so each is tested before its text is read. A call such as
    // {"method": "LoadScene", "arg": "Level"} yields "Level", while a number as argument is passed
    // over.
    if (method && method.isString() && method.asString().find("Scene") != std::string_view::npos &&
        arg && arg.isString()) {
        out.emplace_back(arg.asString());
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const engine::Json member = value.at(i);
        const std::string_view key = member.key();
        // The search is case-sensitive, hence two spellings: "nextSceneName" matches the first and
        // "sceneToLoad" the second.
        const bool namesScene = key.find("Scene") != std::string_view::npos ||
                                key.find("scene") != std::string_view::npos;
        // An empty string names no scene and is skipped.
        if (namesScene && member.isString() && !member.asString().empty()) {
            out.emplace_back(member.asString());
        }
        // Runs for members that matched as well, so an object stored under a scene-like key is
        // still searched. Plain values return at once.
        authoredSceneNames(member, out);
    }
}

TEST(Scenes, EverySceneTheCodeNamesIsInTheBuildAndTheSplashComesFirst) {
    const std::vector<std::string> build = buildList();
    ASSERT_FALSE(build.empty());
    EXPECT_EQ(build.front(), game::scenes::kSplash);
    for (const std::string_view name : game::scenes::kAll)
        EXPECT_TRUE(inBuild(build, name)) << name;
}

TEST(Scenes, EverySceneAnAuthoredFileNamesIsInTheBuild) {
    const std::vector<std::string> build = buildList();
    // Totals the names over all files. Without it the test would pass if the walk stopped
    // recognising names, since there would be nothing to look up.
    std::size_t named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BR_TEST_ASSET_DIR)) {
        // The build list is what the names are checked against, so it is not searched itself.
        if (entry.path().extension() != ".json" || entry.path().filename() == "build.json")
            continue;
        std::string text;
        engine::JsonDoc doc;
        std::string error;
        ASSERT_TRUE(engine::readTextFile(entry.path().string(), text)) << entry.path();
        if (!doc.parse(text, error)) continue;  // not authored content (the loaders say so)
        std::vector<std::string> names;
        authoredSceneNames(doc.root(), names);
        for (const std::string& name : names)
            EXPECT_TRUE(inBuild(build, name)) << entry.path() << " names '" << name << "'";
        named += names.size();
    }
    EXPECT_GT(named, 0u) << "the walk found no scene names at all; has the format changed?";
}

}  // namespace
