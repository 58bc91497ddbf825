/*
 * Counts what the player does in levels, keeps the best time and shot count of each level, and
 * marks achievements earned once a count reaches its target. The game's events change the counts
 * and then run award, which walks the authored list, compares progress with each target and stores
 * a flag for what is newly reached. The list is read from JSON on first use and cached by asset
 * folder. Bottles live in pendingBottles until flushCounts moves them to the store, so progress
 * adds both. levelWon depends on its order: flush, compare bests, raise counts, award.
 */
#include "game/rewards/Records.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app/Toasts.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextStore.h"
#include "game/screens/LevelComplete_Tween.h"
#include "game/state/DigitString.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"
#include "game/state/StaticVariables.h"

namespace game::records {

namespace {

constexpr std::string_view kAuthoredFile = "records/achievements.json";
// These names are the keys of saved preferences. Renaming one makes the count start again from 0
// for existing players.
constexpr std::string_view kBottlesKey = "bottlesbroken";
constexpr std::string_view kCleanWinsKey = "cleanwins";
constexpr std::string_view kSecondChanceWinsKey = "secondchancewins";
constexpr std::string_view kQuickWinsKey = "quickwins";
constexpr std::string_view kHighestWonKey = "highestwon";
// A quick win leaves at least this share of the level's time on the clock.
constexpr float kQuickShare = 0.75f;

// The kinds the game counts, and where each count comes from.
enum class Kind {
    Bottles,
    CleanWins,
    // Has no counter of its own: it is worked out from the stored star digits, as GunsOwned is
    // from the unlock digits.
    ThreeStarLevels,
    GunsOwned,
    LevelWon,
    SecondChanceWins,
    QuickWins,
    Coins
};
// Matches the authored kind exactly, including case, so "Bottles" is unknown. An empty result
// makes readAuthored drop the entry and progress return 0. A new kind needs a name here and a case
// in progress.
std::optional<Kind> kindNamed(std::string_view name) {
    if (name == "bottles") return Kind::Bottles;
    if (name == "cleanWins") return Kind::CleanWins;
    if (name == "threeStarLevels") return Kind::ThreeStarLevels;
    if (name == "gunsOwned") return Kind::GunsOwned;
    if (name == "levelWon") return Kind::LevelWon;
    if (name == "secondChanceWins") return Kind::SecondChanceWins;
    if (name == "quickWins") return Kind::QuickWins;
    if (name == "coins") return Kind::Coins;
    return std::nullopt;
}

std::string cachedRoot;
std::vector<Achievement> cached;
bool read = false;

// A missing key and a value that is not text both give an empty string, which readAuthored then
// refuses for the id and the kind but accepts for the title, text and icon.
std::string textOf(engine::Json object, std::string_view key) {
    const engine::Json v = object.find(key);
    return v && v.isString() ? std::string(v.asString()) : std::string();
}

void readAuthored(engine::World& world) {
    // Cleared before anything can fail, so every early return leaves an empty list and not the
    // entries of an earlier folder.
    cached.clear();
    auto* scenes = world.services().find<engine::SceneManager>();
    if (scenes == nullptr) return;
    const std::string path = scenes->assets().resolve(kAuthoredFile);
    std::string text;
    std::string error;
    engine::JsonDoc doc;
    if (!engine::readTextFile(path, text, error) || !doc.parse(text, error) ||
        !doc.root().isObject()) {
        engine::log::warn("records:: cannot read " + path + ": " + error + "; no achievements");
        return;
    }
    const engine::Json list = doc.root().find("achievements");
    // A missing or non-array "achievements" fails the loop condition at once, so the list stays
    // empty without a warning.
    for (std::size_t i = 0; list && list.isArray() && i < list.size(); ++i) {
        const engine::Json e = list.at(i);
        if (!e.isObject()) continue;
        Achievement a{textOf(e, "id"), textOf(e, "title"), textOf(e, "text"), textOf(e, "icon"),
                      textOf(e, "kind")};
        const engine::Json target = e.find("target");
        // A target below 1 would be earned by nothing at all; it is refused with the entry.
        const std::int64_t wanted = target && target.isInteger() ? target.asInteger() : 0;
        // Clamped while still 64 bits wide, so the narrowing cannot wrap: 5,000,000 becomes
        // 1,000,000, and -3 becomes 0, which the next check refuses.
        a.target = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, 1'000'000));
        if (a.id.empty() || !kindNamed(a.kind) || a.target <= 0) {
            engine::log::warn("records:: " + path + ": achievement " + std::to_string(i) +
                              " needs an id, a known kind and a target of at least 1; left out");
            continue;
        }
        cached.push_back(std::move(a));
    }
}

// The id is part of the saved key, so changing an authored id makes that achievement unearned
// again.
std::string earnedKey(const Achievement& a) {
    return "ach_" + a.id;
}

int countOf(std::string_view s, char c) {
    return static_cast<int>(std::count(s.begin(), s.end(), c));
}

// A negative stored value counts as 0, so the next value is 1; at the largest int the count stays
// where it is.
void bump(std::string_view key) {
    prefstore::setInt(key, engine::saturatingAdd(std::max(0, prefstore::getInt(key, 0)), 1));
}

// A level's three stars won but not yet stored by the level complete screen.
int starsOnTheWay = 0;

// Each character of the star text is one level's stars. With "3213" stored and starsOnTheWay at 1
// the result is 3.
int threeStarLevels() {
    return countOf(prefstore::getString(StaticVariables::LevelStarsNew, ""), '3') + starsOnTheWay;
}

// Stores and announces what the counts now earn; each only once.
void award(engine::World& world) {
    for (const Achievement& a : achievements(world)) {
        // The flag is tested first, so an achievement stays earned even if its count later drops,
        // as coins do when spent.
        if (earned(a) || progress(a) < a.target) continue;
        // Stored before the toast and regardless of it, so a world without Toasts still earns the
        // achievement.
        prefstore::setString(earnedKey(a), "true");
        engine::log::info("records:: achievement " + a.id);
        if (engine::Toasts* toasts = engine::Toasts::find(world)) {
            // A translated title is looked up by id, such as "Ach_first_TitleID" for the id
            // "first"; the authored title stands in when there is none.
            const std::string title =
                engine::TextStore::wordOr("Ach_" + a.id + "_TitleID", a.title);
            toasts->show(
                engine::TextStore::fillIn(engine::TextStore::word("AchievementToastID"), {title}));
        }
    }
}

std::string levelKey(std::string_view stem, int level) {
    return std::string(stem) + std::to_string(level);
}

}  // namespace

// The reference points at the shared cache. A change of the first asset folder or a call to
// forgetAuthored replaces its contents, so don't hold on to entries across either.
const std::vector<Achievement>& achievements(engine::World& world) {
    const auto* scenes = world.services().find<engine::SceneManager>();
    const std::string root =
        scenes != nullptr && !scenes->assetFolders().empty() ? scenes->assetFolders().front() : "";
    if (!read || root != cachedRoot) {
        readAuthored(world);
        cachedRoot = root;
        // Set even when reading failed, so a damaged file is not opened and logged again with
        // every broken bottle.
        read = true;
    }
    return cached;
}

void forgetAuthored() {
    read = false;
    cached.clear();
}

int progress(const Achievement& a) {
    const std::optional<Kind> kind = kindNamed(a.kind);
    if (!kind) return 0;
    switch (*kind) {
        case Kind::Bottles:
            // With 40 stored and 3 pending this gives 43. flushCounts moves the 3 across, so the
            // sum is the same before and after it.
            return engine::saturatingAdd(std::max(0, prefstore::getInt(kBottlesKey, 0)),
                                         pendingBottles);
        case Kind::CleanWins:
            return prefstore::getInt(kCleanWinsKey, 0);
        case Kind::ThreeStarLevels:
            return threeStarLevels();
        case Kind::GunsOwned:
            return countOf(GameEnumsManager::VehiclesUnlocked(), '1');
        case Kind::LevelWon:
            return prefstore::getInt(kHighestWonKey, 0);
        case Kind::SecondChanceWins:
            return prefstore::getInt(kSecondChanceWinsKey, 0);
        case Kind::QuickWins:
            return prefstore::getInt(kQuickWinsKey, 0);
        case Kind::Coins:
            return GameEnumsManager::TotalCoins();
    }
    return 0;
}

bool earned(const Achievement& a) {
    return prefstore::getString(earnedKey(a), "false") == "true";
}

void bottleBroken(engine::World& world) {
    // Raised before award, so the bottle that reaches the target earns the achievement itself.
    pendingBottles = engine::saturatingAdd(pendingBottles, 1);
    award(world);
}

void flushCounts() {
    if (pendingBottles <= 0) return;
    prefstore::setInt(
        kBottlesKey,
        engine::saturatingAdd(std::max(0, prefstore::getInt(kBottlesKey, 0)), pendingBottles));
    // Zeroed once the sum is stored; otherwise progress and the next flush would count the same
    // bottles twice.
    pendingBottles = 0;
}

bool levelWon(engine::World& world, const LevelResult& result) {
    flushCounts();
    const int level = result.level;
    // The seconds the clock showed, as the stars count them.
    const int shown = static_cast<int>(std::ceil(std::max(0.0f, result.secondsLeft)));
    // Both old bests are read before either is overwritten. -1 means no earlier win: the first win
    // stores its values but does not count as beating a best.
    const int oldTime = bestTime(level);
    const int oldShots = bestShots(level);
    const bool fasterTime = oldTime >= 0 && shown > oldTime;
    const bool fewerShots = oldShots >= 0 && result.shots < oldShots;
    // More seconds left is better. With 12.2 seconds left the clock shows 13, which beats a stored
    // 12 but only equals a stored 13.
    if (oldTime < 0 || shown > oldTime) prefstore::setInt(levelKey("besttime", level), shown);
    if (oldShots < 0 || result.shots < oldShots) {
        prefstore::setInt(levelKey("bestshots", level), std::max(0, result.shots));
    }

    if (result.misses == 0) bump(kCleanWinsKey);
    if (result.secondChance) bump(kSecondChanceWinsKey);
    // Without the limit check, a level with no time limit would pass as 0 >= 0. The unrounded time
    // is compared: with a limit of 60, 45.0 seconds left is quick and 44.9 is not, though the
    // clock shows 45 for both.
    if (result.timeLimit > 0 &&
        result.secondsLeft >= kQuickShare * static_cast<float>(result.timeLimit)) {
        bump(kQuickWinsKey);
    }
    // Only ever rises, so replaying an earlier level leaves it alone.
    if (level > prefstore::getInt(kHighestWonKey, 0)) prefstore::setInt(kHighestWonKey, level);
    // The level complete screen stores this win's stars a moment later; they count now.
    const std::string stars = prefstore::getString(StaticVariables::LevelStarsNew, "");
    // A level already stored with 3 stars is in the digit count, so adding it here would count it
    // twice. Levels start at 1 and the star text at 0, so level 5 is looked up at index 4.
    if (result.timeLimit > 0 &&
        LevelComplete_Tween::rating(result.timeLimit, result.secondsLeft) == 3 &&
        digits::starsAt(stars, level - 1) != 3) {
        starsOnTheWay = 1;
    }
    award(world);
    // Must be cleared right after award; once the stars are stored, the digit itself counts the
    // level.
    starsOnTheWay = 0;
    lastWinSetNewBest = fasterTime || fewerShots;
    return lastWinSetNewBest;
}

void checkProgress(engine::World& world) {
    award(world);
}

int bestTime(int level) {
    return prefstore::getInt(levelKey("besttime", level), -1);
}

int bestShots(int level) {
    return prefstore::getInt(levelKey("bestshots", level), -1);
}

}  // namespace game::records
