/*
 * Turns a finished level into progress and coins, then hands the player on. Starting the screen
 * records the unlock at once and launches a routine that waits, looks up the level's coins, pays
 * them, fills in the double offer, waits again and reports the page. The button handlers play a
 * click, then call the configuration or more-games object if it is live, or leave the screen.
 * GameEnumsManager::currentLevelNumber is read anew at each step, so it must keep the level just
 * played until the report has gone.
 */
#include "game/screens/LevelCompleteManager.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/screens/LevelFailManager.h"
#include "game/state/GameEnums.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"

namespace game {

namespace {

// The last level whose completion unlocks another one.
constexpr int kLastUnlockingLevel = 20;
// Seconds before the coins are paid. Together with the delay below it makes up the 1.5 s: 0.2 +
// 1.3.
constexpr float kScoreDelay = 0.2f;
// After the coins; the page is reported 1.5 s after the screen starts.
constexpr float kPageActionDelay = 1.3f;
constexpr std::string_view kLevelNumberMark = "{n}";

// A label that is not there is skipped, so a missing text does not keep the score routine from
// paying.
void showNumber(const engine::Handle<engine::Text>& label, int value) {
    if (engine::Text* text = label.get()) text->text = std::to_string(value);
}

void showLevelNumber(const engine::Handle<engine::Text>& label, int level) {
    engine::Text* text = label.get();
    if (text == nullptr) return;
    // The authored pattern, in the current language when the store has it.
    text->text = engine::TextStore::wordOr("LevelNumberID", text->text);
    // Replaces the first mark only: "Level {n}" with level 7 becomes "Level 7", and a text without
    // the mark is shown as it is. The number overwrites the mark in the label itself, so the
    // authored pattern is gone afterwards.
    const std::string::size_type at = text->text.find(kLevelNumberMark);
    if (at != std::string::npos)
        text->text.replace(at, kLevelNumberMark.size(), std::to_string(level));
}

}  // namespace

void LevelCompleteManager::describe(engine::TypeBuilder<LevelCompleteManager>& t) {
    t.field("levelScore", &LevelCompleteManager::levelScore);
    t.field("currentLevelScore", &LevelCompleteManager::currentLevelScore);
    t.field("doubleMyScore", &LevelCompleteManager::doubleMyScore);
    t.field("levelScoreText", &LevelCompleteManager::levelScoreText);
    t.field("doubleScoreText", &LevelCompleteManager::doubleScoreText);
    t.field("doubleScoreBtn", &LevelCompleteManager::doubleScoreBtn);
    t.field("levelNumberText", &LevelCompleteManager::levelNumberText);
    t.field("doctorCards", &LevelCompleteManager::doctorCards);
    t.method("SetScore", &LevelCompleteManager::SetScore);
    t.method("SetDoubleScore", &LevelCompleteManager::SetDoubleScore);
    t.method("ShowAds", &LevelCompleteManager::ShowAds);
    t.method("NextBtnClicked", &LevelCompleteManager::NextBtnClicked);
    t.method("HomeBtnClicked", &LevelCompleteManager::HomeBtnClicked);
    t.method("RateUSBtn", &LevelCompleteManager::RateUSBtn);
    t.method("FreeGiftBtnClicked", &LevelCompleteManager::FreeGiftBtnClicked);
    t.method("MoreGamesBtnClicked", &LevelCompleteManager::MoreGamesBtnClicked);
    t.method("ShareBtnClicked", &LevelCompleteManager::ShareBtnClicked);
}

void LevelCompleteManager::onCreate() {
    instance = handle<LevelCompleteManager>();
}

void LevelCompleteManager::onStart() {
    SoundManager::playMusicIfPresent(&SoundManager::Sound_LC);
    const int level = GameEnumsManager::currentLevelNumber;
    const int unlocked = GameEnumsManager::LevelsUnlocked();
    engine::log::info("LevelComplete:: level " + std::to_string(level) + ", unlocked " +
                      std::to_string(unlocked));
    showLevelNumber(levelNumberText, level);
    // Only the newest level moves the player on; a replay leaves the fail count and the skip
    // price where they were.
    if (level >= unlocked && level <= kLastUnlockingLevel) {
        // Counts on from the stored number. With 7 unlocked, winning level 7 makes it 8, while
        // winning level 3 again fails the test above and changes nothing. The saturating add keeps
        // a huge stored value from overflowing.
        GameEnumsManager::LevelsUnlocked(engine::saturatingAdd(unlocked, 1));
        LevelFailManager::lfCount = 0;
        GameEnums::SkipLevelVideoPrefs(GameEnums::kSkipLevelVideos);
    }
    SetScore(kScoreDelay);
    // Set for replays too: the music started above plays in either case, so the menu's has to be
    // restarted after it.
    fromLevelComplete = true;
}

// Only starts the routine, so coins and scores are not yet set when it returns. Each call starts a
// payment of its own; onStart() already makes the one this screen needs.
void LevelCompleteManager::SetScore(float waitTime) {
    startRoutine(scoreRoutine(waitTime));
}

engine::Routine LevelCompleteManager::scoreRoutine(float waitTime) {
    co_await engine::wait(waitTime);
    const int level = GameEnumsManager::currentLevelNumber;
    // Testing for a level below 1 first keeps a negative number from being cast to a huge index.
    // With 21 entries, levels 1 to 20 pass and level 21 ends the routine here.
    if (level < 1 || static_cast<std::size_t>(level) >= levelScore.size()) {
        engine::log::error("LevelComplete:: no levelScore entry for level " +
                           std::to_string(level) + " (" + std::to_string(levelScore.size()) +
                           " entries)");
        co_return;
    }
    currentLevelScore = levelScore[static_cast<std::size_t>(level)];
    showNumber(levelScoreText, currentLevelScore);
    // Paid now: the video only adds to it.
    GameEnumsManager::AddCoins(currentLevelScore);
    // Has to follow the assignment of currentLevelScore, which it doubles: a level that paid 150
    // offers another 300.
    SetDoubleScore();
    co_await engine::wait(kPageActionDelay);
    ShowAds();
}

void LevelCompleteManager::SetDoubleScore() {
    doubleMyScore = 2 * currentLevelScore;
    showNumber(doubleScoreText, doubleMyScore);
}

// The routine calls this after the payment, so the coin total it reports includes this level's
// coins.
void LevelCompleteManager::ShowAds() {
    ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::levelcomplete,
                         GameEnumsManager::currentLevelNumber, GameEnumsManager::TotalCoins());
}

void LevelCompleteManager::NextBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENMoreGames::ifLive(&ORVENMoreGames::DisableLCAd);
    engine::GameObject* panel = doctorCards.get();
    // Without the panel nothing else would take the player off this screen, so the level selection
    // is loaded directly.
    if (panel == nullptr) {
        engine::log::warn("LevelComplete:: no doctor card panel; on to the level selection");
        scenes::load(world(), scenes::kLevelSelection);
        return;
    }
    // The panel's card component starts within this frame: after an odd level it asks for the
    // level selection before anything of the panel is drawn.
    panel->setActive(true);
}

// Bypasses the doctor card panel. The unlock was already recorded in onStart(), so an early press
// does not lose it, whereas the payment still depends on the routine having got that far.
void LevelCompleteManager::HomeBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kMenu);
    ORVENMoreGames::ifLive(&ORVENMoreGames::DisableLCAd);
}

// Without a live configuration object a press only clicks; the same holds for the three handlers
// below.
void LevelCompleteManager::RateUSBtn() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
}

void LevelCompleteManager::FreeGiftBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShowSocialRewardsPopup);
}

void LevelCompleteManager::MoreGamesBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShowMoreGames);
}

void LevelCompleteManager::ShareBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShareOurGame);
}

}  // namespace game
