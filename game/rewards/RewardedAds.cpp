/*
 * Shows a rewarded video from a button and grants the reward chosen by the button's rewardtype.
 * ShowRewardedAds asks the advertising service for the video, whose callback hands the outcome to
 * VideoComplete. That pays coins directly through creditCoins or passes the success to the live
 * screen concerned. Those screens are reached through their static instances, so a screen that is
 * not live means no reward and a log line.
 */
#include "game/rewards/RewardedAds.h"

#include "engine/ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "game/level/Prelf.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/WatchVideoToUnlock.h"
#include "game/screens/GunSelectionManger.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/LevelFailManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// The coins are added whether or not an ORVENConfigs instance is live; the instance is needed only
// for the toast.
void creditCoins(int amount) {
    ORVENConfigs::AddCoinsInPages(amount);
    if (ORVENConfigs* configs = ORVENConfigs::instance.get()) {
        configs->ShowToast(RewardedAds::coinsToast(amount));
    }
}

}  // namespace

void RewardedAds::describe(engine::TypeBuilder<RewardedAds>& t) {
    t.field("rewardtype", &RewardedAds::rewardtype);
    t.field("videoRewardCoins", &RewardedAds::videoRewardCoins);
    t.method("ShowRewardedAds", &RewardedAds::ShowRewardedAds);
    t.method("VideoComplete", &RewardedAds::VideoComplete);
}

// Fills the amount into the translated text, so word order stays with the translation.
std::string RewardedAds::coinsToast(int amount) {
    return engine::TextStore::fillIn(engine::TextStore::word("CoinsAddedToastID"),
                                     {std::to_string(amount)});
}

void RewardedAds::ShowRewardedAds() {
    engine::log::debug("rewardedAds Btn Clicked");
    SoundManager::clickIfPresent();
    engine::Ads* ads = engine::Ads::find(world());
    if (ads == nullptr) {
        engine::log::warn("RewardedAds:: no advertising facade; no video asked");
        // Returning here means VideoComplete is not called, so no reward is given without a video.
        return;
    }
    // The callback holds a handle and not a bare pointer, because the video can outlast this
    // component. If it is gone by then, the reward is dropped and logged.
    ads->showRewardedVideo([self = handle<RewardedAds>()](bool completed) {
        if (RewardedAds* me = self.get()) {
            me->VideoComplete(completed);
        } else {
            engine::log::info("RewardedAds:: the button went away before its video ended");
        }
    });
}

void RewardedAds::VideoComplete(bool completed) {
    // The one check between an aborted video and a reward; it stands before the switch so that it
    // covers each reward type.
    if (!completed) {
        engine::log::info("You did not watched the video totally, NO reward for you.");
        return;
    }
    // Each case returns, so the log line at the end is reached only when rewardtype matches none
    // of them.
    switch (rewardtype) {
        case RewardType::coins:
            creditCoins(videoRewardCoins);
            return;
        case RewardType::doublesCoins:
            // The doubled sum is passed on and the field is left alone: with videoRewardCoins at
            // 50 this pays 100, and pays 100 again next time.
            creditCoins(videoRewardCoins * 2);
            return;
        case RewardType::getfullnitro:
            engine::log::info("RewardedAds:: getfullnitro");
            return;
        case RewardType::extraLives:
            // The level's second-chance page registers itself when it is first shown.
            if (Prelf* page = Prelf::instance.get()) {
                page->PreLfSuccessEvent();
            } else {
                engine::log::info("RewardedAds:: extraLives with no second-chance page live");
            }
            return;
        case RewardType::lcFourTimesScore:
            if (LevelCompleteManager* screen = LevelCompleteManager::instance.get()) {
                // The amount comes from the screen and is paid as it stands, with no multiplying
                // here. It also replaces the authored videoRewardCoins, which keeps this value
                // afterwards.
                videoRewardCoins = screen->doubleMyScore;
                creditCoins(videoRewardCoins);
                // Hidden after payment, so the button cannot be pressed for the same score again.
                if (engine::GameObject* button = screen->doubleScoreBtn.get()) {
                    button->setActive(false);
                }
            } else {
                engine::log::info(
                    "RewardedAds:: lcFourTimesScore with no level complete screen live");
            }
            return;
        case RewardType::watchVideoToUnlockUpgrade:
            // WatchVideoToUnlock comes first, and the gun page is tried only when that is not
            // live, so one video is counted in one place.
            if (WatchVideoToUnlock* counter = WatchVideoToUnlock::instance.get()) {
                counter->WatchVideoSuccessEvent();
            } else if (GunSelectionManger* page = GunSelectionManger::Instance.get()) {
                page->Call_RewardVideo(1);  // the alternate menu's gun page counts its own
            } else {
                engine::log::info("RewardedAds:: no video counter live");
            }
            return;
        case RewardType::skipthisLevel:
            // The skip itself is done by the level fail screen; without it the finished video has
            // no effect beyond the log line.
            if (LevelFailManager* screen = LevelFailManager::instance.get()) {
                screen->SkipLevelSuccessEvent();
            } else {
                engine::log::info("RewardedAds:: skipthisLevel with no level fail screen live");
            }
            return;
    }
    engine::log::info("nothing...Give the reward type to get reward");
}

}  // namespace game
