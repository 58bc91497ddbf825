// Damaged and hostile content through the real loaders: the shipped scenes, prefabs, clips and
// sounds, each mutated the ways a broken download or a careless edit breaks them (flipped bytes,
// cut-off files, keys given twice or missing, huge numbers, values of the wrong type, paths that
// climb out of the asset folder or name a file of another kind). Every case must load or be
// refused with an error that says what is wrong; none may crash, throw or trip a sanitizer.
//
// The cases come from a fixed seed, so a run is the same everywhere; a failure names its case,
// and the mutated file stays in the copy of the asset folder to be loaded again by hand.
//
// Alongside, every seed of the fuzz harnesses (fuzz/corpus/) goes through the loader it was made
// for, so the inputs that once crashed stay fixed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/clock/DateTimeBinary.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/notify/detail/PendingRecord.h"
#include "engine/render/PictureFile.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneLoader.h"
#include "engine/script/Script.h"
#include "game/remote/ORVENConfigs.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/Assets.h"
#include "tests/support/PlayWorld.h"

namespace {

namespace fs = std::filesystem;
// Keys stay in file order, so a mutation changes only what it means to.
using Tree = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Reporting a case that takes the process down

// The case being run, for the sanitizers' death callback and an abort: without it a crash would
// name no input. A fixed buffer, since it is read from a signal handler.
char gCurrentCase[512] = "";

void tellCurrentCase() {
    if (gCurrentCase[0] == '\0') return;
    constexpr std::string_view kPrefix = "\nthe mutated-asset case that died: ";
    (void)!write(STDERR_FILENO, kPrefix.data(), kPrefix.size());
    (void)!write(STDERR_FILENO, gCurrentCase, std::strlen(gCurrentCase));
    (void)!write(STDERR_FILENO, "\n", 1);
    gCurrentCase[0] = '\0';  // told once, though both the sanitizer and the abort may ask
}

void onAbort(int) {
    tellCurrentCase();
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

class CaseGuard {
public:
    explicit CaseGuard(const std::string& description) {
        const std::size_t n = std::min(description.size(), sizeof gCurrentCase - 1);
        std::memcpy(gCurrentCase, description.data(), n);
        gCurrentCase[n] = '\0';
    }
    ~CaseGuard() { gCurrentCase[0] = '\0'; }
    CaseGuard(const CaseGuard&) = delete;
    CaseGuard& operator=(const CaseGuard&) = delete;
};

void installDeathReport() {
    static const bool done = [] {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(tellCurrentCase);
#endif
        signal(SIGABRT, onAbort);
        return true;
    }();
    (void)done;
}

// ---------------------------------------------------------------------------------------------
// Seeded choices

// splitmix64: the same sequence from the same seed with every compiler and standard library
// (the standard distributions are not).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n); n > 0.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    template <class T>
    const T& pick(std::span<const T> from) {
        return from[below(from.size())];
    }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// Mutations

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `byte` with bit `bit` (0 to 7) turned over.
char flipBit(char byte, std::size_t bit) {
    return static_cast<char>(static_cast<unsigned char>(byte) ^ (1u << bit));
}

enum class Mutation {
    FlipBytes,
    Truncate,
    DuplicateKey,
    RemoveKey,
    HugeNumber,
    WrongType,
    HostilePath,
    OtherKindOfAsset,
    DeepNesting,
};

constexpr Mutation kJsonMutations[] = {
    Mutation::FlipBytes,   Mutation::Truncate,         Mutation::DuplicateKey,
    Mutation::RemoveKey,   Mutation::HugeNumber,       Mutation::WrongType,
    Mutation::HostilePath, Mutation::OtherKindOfAsset, Mutation::DeepNesting,
};

const char* mutationName(Mutation m) {
    switch (m) {
        case Mutation::FlipBytes:
            return "flipped bytes";
        case Mutation::Truncate:
            return "cut off";
        case Mutation::DuplicateKey:
            return "a key given twice";
        case Mutation::RemoveKey:
            return "a key removed";
        case Mutation::HugeNumber:
            return "a huge number";
        case Mutation::WrongType:
            return "a value of the wrong type";
        case Mutation::HostilePath:
            return "a hostile path";
        case Mutation::OtherKindOfAsset:
            return "an asset of another kind";
        case Mutation::DeepNesting:
            return "deep nesting";
    }
    return "?";
}

// Numbers at the edges of what the loader's integers and floats hold, and past them.
constexpr std::string_view kHugeNumbers[] = {
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967296",
    "1e308",
    "-1e308",
    "1e-320",
    "9223372036854775807",
    "-9223372036854775808",
    "18446744073709551616",
    "-0",
    "3.4028236e38",
    "1e39",
};

// Values of every JSON type, and the shapes the loader reads (references, vectors, events).
const Tree& wrongTypeValues() {
    static const Tree values = Tree::parse(R"([
        null, true, 0, -1, 1.5, "", "text", [], {}, [1, 2], [1, 2, 3, 4, 5], [[]], {"ref": "Nowhere"},
        {"ref": "."}, {"prefab": "Nowhere"}, {"ref": 7}, [{"target": "Nowhere", "method": "X"}]
    ])");
    return values;
}

// Paths that leave the asset folder, break its rules, or name a file of another kind (a sound
// where a clip or prefab belongs, a scene where a sound does).
constexpr std::string_view kHostilePaths[] = {
    "../../../../etc/passwd",
    "/etc/passwd",
    "sounds/../../../etc/passwd",
    "..",
    "",
    "sounds//miss.wav",
    "./sounds/miss.wav",
    "sounds/miss.wav",
    "anims/weapon/ready.json",
    "scenes/Splash.json",
    "ui/coin.png",
    "prefabs/Bottle.json",
    "Bottle",
    "../prefabs/Bottle",
    "sounds/no-such-file.wav",
    "sounds/miss.wav\n",
};

// ".wav" for "sounds/miss.wav": the kinds of asset files; empty for other strings.
std::string extension(const std::string& text) {
    for (const char* e : {".wav", ".ogg", ".json", ".png", ".jpg"})
        if (text.ends_with(e)) return e;
    return {};
}

// Every value of a document, depth first, so a mutation can pick any of them.
void collect(Tree& v, std::vector<Tree*>& out) {
    out.push_back(&v);
    if (v.is_structured()) {
        for (auto& child : v)
            collect(child, out);
    }
}

std::vector<Tree*> valuesWhere(Tree& doc, bool (*keep)(const Tree&)) {
    std::vector<Tree*> all;
    collect(doc, all);
    std::vector<Tree*> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [&](const Tree* v) { return keep(*v); });
    return kept;
}

// What a case did to its file, and what the loader must then do.
struct Mutated {
    std::string text;
    std::string what;       // for the failure message
    bool notJson = false;   // every reader must refuse it
    bool keyTwice = false;  // the scene loader must refuse it
};

Mutated mutateJson(const std::string& original, Mutation m, Dice& dice) {
    Mutated out{original, mutationName(m)};
    Tree doc = Tree::parse(original);
    switch (m) {
        case Mutation::FlipBytes: {
            const std::size_t flips = 1 + dice.below(4);
            for (std::size_t i = 0; i < flips; ++i) {
                const std::size_t at = dice.below(out.text.size());
                out.text[at] = flipBit(out.text[at], dice.below(8));
                out.what += " @" + std::to_string(at);
            }
            return out;
        }
        case Mutation::Truncate: {
            // Anywhere before the last closing brace leaves the top-level object unclosed.
            const std::size_t last = out.text.find_last_of('}');
            const std::size_t at = dice.below(last);
            out.text.resize(at);
            out.what += " at byte " + std::to_string(at);
            out.notJson = true;
            return out;
        }
        case Mutation::DuplicateKey: {
            auto objects =
                valuesWhere(doc, [](const Tree& v) { return v.is_object() && !v.empty(); });
            Tree& o = *objects[dice.below(objects.size())];
            auto member = std::next(o.begin(), static_cast<std::ptrdiff_t>(dice.below(o.size())));
            const std::string key = member.key();
            Tree copy = *member;
            // nlohmann keeps one value per key, so the second one is written in by hand: the object
            // is marked, dumped, and the mark replaced by the key once more.
            const std::string mark =
                "\x01"
                "duplicate-mark";
            o[mark] = std::move(copy);
            out.text = doc.dump(1);
            const std::string quotedMark = Tree(mark).dump();
            out.text.replace(out.text.find(quotedMark), quotedMark.size(), Tree(key).dump());
            out.what += " (\"" + key + "\")";
            out.keyTwice = true;
            return out;
        }
        case Mutation::RemoveKey: {
            auto objects =
                valuesWhere(doc, [](const Tree& v) { return v.is_object() && !v.empty(); });
            Tree& o = *objects[dice.below(objects.size())];
            auto member = std::next(o.begin(), static_cast<std::ptrdiff_t>(dice.below(o.size())));
            out.what += " (\"" + member.key() + "\")";
            o.erase(member);
            break;
        }
        case Mutation::HugeNumber: {
            auto numbers = valuesWhere(doc, [](const Tree& v) { return v.is_number(); });
            if (numbers.empty()) return mutateJson(original, Mutation::WrongType, dice);
            const std::string_view huge =
                dice.pick(std::span<const std::string_view>(kHugeNumbers));
            // Written as text: nlohmann would round the literals beyond its own types.
            const std::string mark = "\x01huge-mark";
            *numbers[dice.below(numbers.size())] = mark;
            out.text = doc.dump(1);
            const std::string quotedMark = Tree(mark).dump();
            out.text.replace(out.text.find(quotedMark), quotedMark.size(), huge);
            out.what += " (" + std::string(huge) + ")";
            return out;
        }
        case Mutation::WrongType: {
            auto values = valuesWhere(doc, [](const Tree&) { return true; });
            Tree& v = *values[1 + dice.below(values.size() - 1)];  // not the root itself
            const Tree& replacement = wrongTypeValues()[dice.below(wrongTypeValues().size())];
            out.what += " (" + v.dump().substr(0, 40) + " -> " + replacement.dump() + ")";
            v = replacement;
            break;
        }
        case Mutation::HostilePath: {
            auto strings = valuesWhere(doc, [](const Tree& v) { return v.is_string(); });
            if (strings.empty()) return mutateJson(original, Mutation::WrongType, dice);
            Tree& s = *strings[dice.below(strings.size())];
            const std::string_view path =
                dice.pick(std::span<const std::string_view>(kHostilePaths));
            out.what += " (" + s.dump() + " -> " + Tree(path).dump() + ")";
            s = std::string(path);
            break;
        }
        case Mutation::OtherKindOfAsset: {
            // A file the same document already names, of another kind, where this one belongs:
            // the loader has it cached as the other kind by then.
            auto paths = valuesWhere(doc, [](const Tree& v) {
                return v.is_string() && !extension(v.get<std::string>()).empty();
            });
            std::vector<std::pair<Tree*, std::string>> swaps;
            for (Tree* a : paths)
                for (const Tree* b : paths)
                    if (extension(a->get<std::string>()) != extension(b->get<std::string>()))
                        swaps.emplace_back(a, b->get<std::string>());
            if (swaps.empty()) return mutateJson(original, Mutation::HostilePath, dice);
            auto& [slot, other] = swaps[dice.below(swaps.size())];
            out.what += " (" + slot->dump() + " -> " + Tree(other).dump() + ")";
            *slot = other;
            break;
        }
        case Mutation::DeepNesting: {
            auto values = valuesWhere(doc, [](const Tree&) { return true; });
            Tree& v = *values[1 + dice.below(values.size() - 1)];
            // Deep enough to find a reader that recurses without a bound, shallow enough that
            // nlohmann (which does) writes it out.
            const std::size_t depth = 100 + dice.below(400);
            for (std::size_t i = 0; i < depth; ++i)
                v = Tree::array({std::move(v)});
            out.what += " (" + std::to_string(depth) + " arrays)";
            break;
        }
    }
    out.text = doc.dump(1);
    return out;
}

// A sound file damaged where its decoder looks first (the header) or cut off mid-data.
Mutated mutateSound(const std::string& original, Dice& dice) {
    Mutated out{original, ""};
    switch (dice.below(5)) {
        case 0: {
            const std::size_t flips = 1 + dice.below(4);
            out.what = "header bytes flipped";
            for (std::size_t i = 0; i < flips; ++i) {
                const std::size_t at = dice.below(std::min<std::size_t>(64, out.text.size()));
                out.text[at] = flipBit(out.text[at], dice.below(8));
                out.what += " @" + std::to_string(at);
            }
            break;
        }
        case 1: {
            const std::size_t at = dice.below(out.text.size());
            out.text.resize(at);
            out.what = "cut off at byte " + std::to_string(at);
            break;
        }
        case 2: {
            // A 32-bit field of the header set to an extreme: sizes, rate, channels, block align.
            constexpr std::uint32_t kExtremes[] = {0,          1,          0x7FFFFFFF,
                                                   0x80000000, 0xFFFFFFFF, 0xFFFF};
            const std::size_t at = 4 * dice.below(std::min<std::size_t>(44, out.text.size()) / 4);
            const std::uint32_t value = kExtremes[dice.below(std::size(kExtremes))];
            for (std::size_t b = 0; b < 4 && at + b < out.text.size(); ++b)
                out.text[at + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
            out.what = "header word @" + std::to_string(at) + " = " + std::to_string(value);
            break;
        }
        case 3: {
            // Another file whole: the fuzzer's sound seeds (a short Ogg, one whose length is
            // unknown, a cut-off header).
            std::vector<fs::path> seeds;
            for (const auto& e :
                 fs::directory_iterator(fs::path(BR_TEST_FUZZ_CORPUS_DIR) / "audio-clip"))
                seeds.push_back(e.path());
            std::sort(seeds.begin(), seeds.end());
            const fs::path& seed = seeds[dice.below(seeds.size())];
            out.text = readFile(seed);
            out.what = "replaced by " + seed.filename().string();
            break;
        }
        default: {
            out.text.assign(dice.below(16), '\0');
            out.what = "nothing but " + std::to_string(out.text.size()) + " zero bytes";
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The copy of the asset folder that cases damage

// What is loaded to read a file: a scene by its path, a prefab by its name, and a clip or a sound
// through the first prefab that names it.
struct Target {
    std::string relative;  // "prefabs/guns/Gun0.json"
    enum class Kind { Scene, Prefab, Sound } kind = Kind::Scene;
    std::string loadedAs;  // the scene path, or the prefab name that brings the file in
};

class MutatedAssetsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        app::registerAllComponents();
        installDeathReport();
        assets_ = std::make_unique<scene_test::TempAssets>();
        // The authored files and the generated sounds and pictures, in one folder to damage.
        const fs::path from{BR_TEST_ASSET_DIR};
        const fs::path built{BR_TEST_BUILT_ASSET_DIR};
        const fs::path to{assets_->root()};
        for (const char* dir : {"scenes", "prefabs", "anims"})
            fs::copy(from / dir, to / dir, fs::copy_options::recursive);
        for (const char* dir : {"sounds", "ui"})
            fs::copy(built / dir, to / dir, fs::copy_options::recursive);
        fs::copy(from / "build.json", to / "build.json");
        targets_ = findTargets(to);
    }
    static void TearDownTestSuite() {
        // Kept when a case failed, so its mutated file can be looked at.
        if (!failed_)
            assets_.reset();
        else
            (void)assets_.release();
    }
    void TearDown() override { failed_ = failed_ || HasFailure(); }

    static std::vector<Target> findTargets(const fs::path& root) {
        std::vector<Target> out;
        std::vector<std::pair<std::string, std::string>> prefabTexts;  // name, text
        for (const auto& e : fs::recursive_directory_iterator(root / "prefabs")) {
            if (e.path().extension() != ".json") continue;
            const fs::path rel = fs::relative(e.path(), root / "prefabs");
            std::string name = rel.generic_string();
            name.resize(name.size() - std::string_view(".json").size());
            prefabTexts.emplace_back(name, readFile(e.path()));
            out.push_back({"prefabs/" + rel.generic_string(), Target::Kind::Prefab, name});
        }
        for (const auto& e : fs::directory_iterator(root / "scenes")) {
            if (e.path().extension() != ".json") continue;
            out.push_back(
                {"scenes/" + e.path().filename().string(), Target::Kind::Scene, e.path().string()});
        }
        // The smallest prefab that names a file brings in the least besides it.
        std::sort(prefabTexts.begin(), prefabTexts.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second.size(), a.first) < std::pair(b.second.size(), b.first);
        });
        auto namedBy = [&](const std::string& relative) -> std::string {
            for (const auto& [name, text] : prefabTexts)
                if (text.find("\"" + relative + "\"") != std::string::npos) return name;
            return {};
        };
        for (const char* dir : {"anims", "sounds"}) {
            for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
                if (!e.is_regular_file()) continue;
                const std::string rel = fs::relative(e.path(), root).generic_string();
                const std::string prefab = namedBy(rel);
                if (prefab.empty()) continue;
                // Clips are authored text like the rest; sounds get their own damage.
                const bool sound = std::string_view(dir) == "sounds";
                out.push_back({rel, sound ? Target::Kind::Sound : Target::Kind::Prefab, prefab});
            }
        }
        std::sort(out.begin(), out.end(),
                  [](const Target& a, const Target& b) { return a.relative < b.relative; });
        return out;
    }

    // Loads what brings `t` in, in a world set up as the game's, and plays it. False with
    // `error` set when the file is refused.
    static bool loadAndPlay(const Target& t, std::string& error) {
        test_support::PlayWorld play(engine::AssetFolders{assets_->root()});
        const bool loaded = t.kind == Target::Kind::Scene ? play.loadScene(t.loadedAs, error)
                                                          : play.spawnPrefab(t.loadedAs, error);
        if (loaded) play.play();
        return loaded;
    }

    // Runs `count` cases from `seed` over the targets `keep` accepts.
    void runCases(std::uint64_t seed, int count, bool (*keep)(const Target&)) {
        std::vector<const Target*> chosen;
        for (const Target& t : targets_)
            if (keep(t)) chosen.push_back(&t);
        ASSERT_FALSE(chosen.empty());
        Dice dice(seed);
        const fs::path root{assets_->root()};
        for (int i = 0; i < count; ++i) {
            const Target& t = *chosen[dice.below(chosen.size())];
            const fs::path file = root / t.relative;
            const std::string original = readFile(file);
            const bool sound = t.kind == Target::Kind::Sound;
            const Mutated m =
                sound ? mutateSound(original, dice)
                      : mutateJson(original, dice.pick(std::span<const Mutation>(kJsonMutations)),
                                   dice);
            writeFile(file, m.text);
            const std::string description = "seed " + std::to_string(seed) + " case " +
                                            std::to_string(i) + ": " + t.relative + ", " + m.what +
                                            " (" + file.string() + ")";
            bool loaded = false;
            std::string error;
            {
                const CaseGuard guard(description);
                engine::log::Capture capture;
                try {
                    loaded = loadAndPlay(t, error);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << description << ": threw " << e.what();
                    return;
                }
                if (sound) {
                    // A sound may be bad without taking its prefab down, but not silently.
                    EXPECT_TRUE(loaded) << description << ": " << error;
                    std::string clipError;
                    if (!engine::AudioClip::loadFile(file.string(), clipError)) {
                        EXPECT_TRUE(capture.contains(t.relative, engine::log::Level::Warning))
                            << description << ": refused (" << clipError
                            << ") with no warning; logged:\n"
                            << capture.text();
                    }
                }
            }
            // Scene and prefab files document that a key given twice is an error; the clip
            // reader makes no such promise.
            const bool strict =
                t.relative.starts_with("scenes/") || t.relative.starts_with("prefabs/");
            if (m.notJson || (m.keyTwice && strict)) {
                EXPECT_FALSE(loaded) << description;
            }
            if (!loaded) {
                // Named by its path, so a player's report or a log line leads to the file.
                EXPECT_NE(error.find(t.relative), std::string::npos)
                    << description
                    << ": refused with an error that does not name the file: " << error;
            }
            if (HasFailure()) return;  // the file stays damaged, as the message says
            writeFile(file, original);
        }
    }

    static inline std::unique_ptr<scene_test::TempAssets> assets_;
    static inline std::vector<Target> targets_;
    static inline bool failed_ = false;
};

// Split by what is damaged, so the groups run side by side under ctest.
TEST_F(MutatedAssetsTest, DamagedScenesLoadOrAreRefused) {
    runCases(1, 600, [](const Target& t) { return t.kind == Target::Kind::Scene; });
}

TEST_F(MutatedAssetsTest, DamagedPrefabsAndClipsLoadOrAreRefused) {
    runCases(2, 2000, [](const Target& t) { return t.kind == Target::Kind::Prefab; });
}

TEST_F(MutatedAssetsTest, DamagedSoundsLoadOrAreRefused) {
    runCases(3, 600, [](const Target& t) { return t.kind == Target::Kind::Sound; });
}

// ---------------------------------------------------------------------------------------------
// The fuzzers' seeds, each through the reader its harness drives

// Whether the reader a harness drives took the seed, and its error when it did not.
struct Outcome {
    bool accepted = false;
    std::string error;
};

// Null for a folder no harness reads.
std::optional<Outcome> readSeed(const std::string& harness, const fs::path& seed) {
    const std::string bytes = readFile(seed);
    Outcome o;
    if (harness == "json-doc") {
        engine::JsonDoc doc;
        o.accepted = doc.parse(bytes, o.error);
    } else if (harness == "script") {
        o.accepted = engine::parseScript(bytes, seed.filename().string(), o.error).has_value();
    } else if (harness == "animation-clip") {
        o.accepted = engine::AnimationClip::parse(bytes, "seed", o.error) != nullptr;
    } else if (harness == "audio-clip") {
        o.accepted = engine::AudioClip::loadFile(seed.string(), o.error) != nullptr;
    } else if (harness == "scene-file") {
        // As the harness does: a scene file, and failing that a prefab file, played.
        {
            test_support::PlayWorld play(test_support::gameAssets());
            o.accepted = play.loadScene(seed.string(), o.error);
            if (o.accepted) play.play();
        }
        if (!o.accepted) {
            test_support::PlayWorld play(test_support::gameAssets());
            o.error.clear();
            o.accepted = play.spawnPrefabFile(seed.string(), o.error);
            if (o.accepted) play.play();
        }
    } else if (harness == "picture-file") {
        // Drawing needs a GL context; what guards it, the header check, does not.
        engine::PictureHeader header;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        o.accepted = engine::readPictureHeader({data, bytes.size()}, header, o.error);
        if (o.accepted) {
            EXPECT_LE(header.width, engine::kMaxPictureSide) << seed;
            EXPECT_LE(header.height, engine::kMaxPictureSide) << seed;
        }
    } else if (harness == "config-document") {
        // Read as the game document and as the category document, as far as the rules allow.
        engine::World world;
        auto& configs = world.createObject("ORVENConfigs").addComponent<game::ORVENConfigs>();
        o.accepted = configs.GetXMlData(bytes);
        configs.GetMenuAdAndExitAdsXmlData(bytes);
        if (!o.accepted) o.error = "not a whole game document; read as far as its rules allow";
    } else if (harness == "stored-dates") {
        // A stored date-time, or a record of pending reminders.
        const auto value = engine::datetime::parseText(bytes);
        int dropped = 0;
        const auto record = engine::notify_detail::readRecord(bytes, dropped);
        o.accepted =
            (value && engine::datetime::fromBinary(*value)) || (!record.empty() && dropped == 0);
        if (!o.accepted) o.error = "neither a stored date-time nor a whole record";
    } else {
        return std::nullopt;
    }
    return o;
}

// Seeds that reproduce a fault and must be refused outright, not merely survived.
constexpr std::string_view kRefusedSeeds[] = {
    "json-doc/duplicate-key.json",      "picture-file/png-60000x60000.png",
    "picture-file/gif-65535x65535.gif", "picture-file/jpeg-60000x60000.jpg",
    "config-document/short-list.xml",
};

TEST(FuzzSeedsTest, EverySeedIsReadOrRefusedWithAnError) {
    app::registerAllComponents();
    installDeathReport();
    const fs::path corpus{BR_TEST_FUZZ_CORPUS_DIR};
    std::vector<fs::path> seeds;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.is_regular_file()) seeds.push_back(e.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty()) << corpus;
    for (const fs::path& seed : seeds) {
        const std::string harness = seed.parent_path().filename().string();
        const std::string relative = fs::relative(seed, corpus).generic_string();
        const CaseGuard guard("fuzz seed " + relative);
        std::optional<Outcome> outcome;
        try {
            outcome = readSeed(harness, seed);
        } catch (const std::exception& e) {
            ADD_FAILURE() << relative << ": threw " << e.what();
            continue;
        }
        ASSERT_TRUE(outcome) << "no harness reads " << relative;
        if (!outcome->accepted) {
            EXPECT_FALSE(outcome->error.empty()) << relative << ": refused with no error";
        }
        if (std::find(std::begin(kRefusedSeeds), std::end(kRefusedSeeds), relative) !=
            std::end(kRefusedSeeds)) {
            EXPECT_FALSE(outcome->accepted) << relative << " was accepted";
        }
    }
}

}  // namespace
