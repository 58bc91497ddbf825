/*
 * Counts failures in a row and lets the player buy a way past a level with videos. onStart raises
 * the static lfCount and, from the third failure on, shows the skip button with the number of
 * videos still needed. Each completed video enters through SkipLevelSuccessEvent, which lowers the
 * stored count; at 0 it resets both counters, unlocks one more level and swaps the fail popup for
 * the skipped one. The level complete screen resets the same two counters when the newest level is
 * won.
 */
#include "game/screens/LevelFailManager.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/state/GameEnums.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// Fail screens in a row from which the skip is offered.
constexpr int kFailsBeforeSkip = 3;
constexpr float kAdsDelay = 1.0f;
constexpr float kSkippedGrowTime = 0.5f;

}  // namespace

void LevelFailManager::describe(engine::TypeBuilder<LevelFailManager>& t) {
    t.field("lfPopup", &LevelFailManager::lfPopup);
    t.field("levelSkippedPopup", &LevelFailManager::levelSkippedPopup);
    t.field("skipLevelBtn", &LevelFailManager::skipLevelBtn);
    t.field("lf_SkipLevelVideoCountText", &LevelFailManager::lf_SkipLevelVideoCountText);
    t.method("ShowAds", &LevelFailManager::ShowAds);
    t.method("SkipLevelSuccessEvent", &LevelFailManager::SkipLevelSuccessEvent);
    t.method("RetryBtnClicked", &LevelFailManager::RetryBtnClicked);
    t.method("HomeBtnClicked", &LevelFailManager::HomeBtnClicked);
    t.method("RateUSBtn", &LevelFailManager::RateUSBtn);
    t.method("FreeGiftBtnClicked", &LevelFailManager::FreeGiftBtnClicked);
    t.method("MoreGamesBtnClicked", &LevelFailManager::MoreGamesBtnClicked);
    t.method("ShareBtnClicked", &LevelFailManager::ShareBtnClicked);
    t.method("LevelSkip_OkayBtnClciked", &LevelFailManager::LevelSkip_OkayBtnClciked);
}

void LevelFailManager::onCreate() {
    // Rewarded video buttons reach this screen through the handle, so it has to be set before one
    // of their videos can end.
    instance = handle<LevelFailManager>();
}

void LevelFailManager::onStart() {
    LevelCompleteManager::fromLevelComplete = true;
    // lfCount is static and so carries over from one fail screen to the next. Counts of 1 and 2
    // leave the skip button as authored; 3 and above activate it.
    ++lfCount;
    engine::log::debug("lfCount:: " + std::to_string(lfCount));
    if (lfCount >= kFailsBeforeSkip) {
        engine::setActive(skipLevelBtn, true);
        showVideoCount(videosStillNeeded());
    }
    SoundManager::playMusicIfPresent(&SoundManager::Sound_LF);
    // ShowAds is called by its registered name, so the string here and the one in describe have to
    // change together.
    invoke("ShowAds", kAdsDelay);
}

void LevelFailManager::ShowAds() {
    ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::levelfail, 0, 0);
}

// Returns a count of at least 1, provided kSkipLevelVideos is positive, and repairs the stored
// value on the way. It can therefore write to the preferences although it is const.
int LevelFailManager::videosStillNeeded() const {
    const int stored = GameEnums::SkipLevelVideoPrefs();
    if (stored > 0) return stored;
    // Counting down from here would pass 0 without ever skipping; start the count afresh.
    engine::log::warn("skiplevelpref:: " + std::to_string(stored) + " is no count; reset to " +
                      std::to_string(GameEnums::kSkipLevelVideos));
    GameEnums::SkipLevelVideoPrefs(GameEnums::kSkipLevelVideos);
    return GameEnums::kSkipLevelVideos;
}

void LevelFailManager::showVideoCount(int videos) {
    if (engine::Text* label = lf_SkipLevelVideoCountText.get()) {
        label->text = std::to_string(videos);
    }
}

void LevelFailManager::SkipLevelSuccessEvent() {
    // A stored 2 becomes 1 and the method stops below; a stored 1 becomes 0 and the skip goes
    // through. The count is stored before that test, so videos already watched still count on a
    // later fail screen.
    const int left = videosStillNeeded() - 1;
    GameEnums::SkipLevelVideoPrefs(left);
    showVideoCount(left);
    engine::log::debug("skiplevelpref:: " + std::to_string(left));
    if (left != 0) return;

    lfCount = 0;
    // The full price is restored at once, so the 0 just stored does not carry over to the next
    // level the player gets stuck on.
    GameEnums::SkipLevelVideoPrefs(GameEnums::kSkipLevelVideos);
    // The saturating addition holds the count at its limit instead of overflowing when the stored
    // value is already the largest int.
    GameEnums::LevelsUnlocked(engine::saturatingAdd(GameEnums::LevelsUnlocked(), 1));
    ORVENMoreGames::ifLive(&ORVENMoreGames::DisableLCAd);
    engine::setActive(lfPopup, false);
    engine::setActive(levelSkippedPopup, true);
    growSkippedPopup();
}

// Only x and y grow to 1. The popup's own z scale is kept on both paths, with or without tweens.
void LevelFailManager::growSkippedPopup() {
    engine::GameObject* popup = levelSkippedPopup.get();
    if (popup == nullptr) return;
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (tweens == nullptr) {
        // Without the tween service the panel appears at its full size at once.
        glm::vec3 scale = popup->transform().localScale();
        popup->transform().setLocalScale({1.0f, 1.0f, scale.z});
        return;
    }
    engine::TweenParams params;
    params.time = kSkippedGrowTime;
    params.ease = engine::Ease::Spring;
    tweens->scaleTo(*popup, engine::Axes::x(1.0f).withY(1.0f), params);
}

// Retry leads to the level selection and does not restart the level directly. lfCount is left
// alone, so the run of failures continues.
void LevelFailManager::RetryBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kLevelSelection);
    ORVENMoreGames::ifLive(&ORVENMoreGames::DisableLCAd);
}

void LevelFailManager::HomeBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kMenu);
    ORVENMoreGames::ifLive(&ORVENMoreGames::DisableLCAd);
}

void LevelFailManager::RateUSBtn() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
}

void LevelFailManager::FreeGiftBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShowSocialRewardsPopup);
}

void LevelFailManager::MoreGamesBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShowMoreGames);
}

void LevelFailManager::ShareBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::ShareOurGame);
}

// The level was already unlocked when the last video ended, so this button has nothing to store
// and only leaves the screen.
void LevelFailManager::LevelSkip_OkayBtnClciked() {
    scenes::load(world(), scenes::kLevelSelection);
}

}  // namespace game
