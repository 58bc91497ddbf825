#include "game/remote/ORVENConfigs.h"

#include <cstdlib>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/app/SystemShell.h"
#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/screens/LevelSelectionController.h"
#include "game/screens/MenuManager.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"

namespace game {

namespace {

constexpr float kRateOrShareDelay = 1.0f;
constexpr int kAlwaysInterstitialFromLevel = 9;

bool listed(const std::vector<float>& list, std::size_t entry) {
    return entry < list.size() && list[entry] == 1.0f;
}

bool levelIn(const std::vector<float>& list, float level) {
    for (std::size_t k = 0; k < 2 && k < list.size(); ++k)
        if (list[k] == level) return true;
    return false;
}

}  // namespace

void ORVENConfigs::describe(engine::TypeBuilder<ORVENConfigs>& t) {
    t.field("showAds", &ORVENConfigs::showAds);
    t.field("showMenuAd", &ORVENConfigs::showMenuAd);
    t.field("adsFrequencyInLvls", &ORVENConfigs::adsFrequencyInLvls);
    t.field("adsInPageType", &ORVENConfigs::adsInPageType);
    t.field("RateData", &ORVENConfigs::RateData);
    t.field("ShareData", &ORVENConfigs::ShareData);
    t.field("storePageAddress", &ORVENConfigs::storePageAddress);
    t.field("bundleIdentifier", &ORVENConfigs::bundleIdentifier);
    t.field("productName", &ORVENConfigs::productName);
    t.field("loadingPage", &ORVENConfigs::loadingPage);
    t.field("RewardsPopup", &ORVENConfigs::RewardsPopup);
    t.field("RatePopup", &ORVENConfigs::RatePopup);
    t.field("SharePopup", &ORVENConfigs::SharePopup);
    t.field("LanguagesPopup", &ORVENConfigs::LanguagesPopup);
    t.method("ShowRateOrsharePopup", &ORVENConfigs::ShowRateOrsharePopup);
    t.method("ShowInterstitialAds", &ORVENConfigs::ShowInterstitialAds);
    t.method("HideRewardUI", &ORVENConfigs::HideRewardUI);
    t.method("ShowSocialRewardsPopup", &ORVENConfigs::ShowSocialRewardsPopup);
    t.method("ShareOurGame", &ORVENConfigs::ShareOurGame);
    t.method("RateOurGame", &ORVENConfigs::RateOurGame);
    t.method("ShowMoreGames", &ORVENConfigs::ShowMoreGames);
    t.method("OpenLocalizePopup", &ORVENConfigs::OpenLocalizePopup);
    t.method("ShowLeaderboard", &ORVENConfigs::ShowLeaderboard);
    t.method("ShowAchievement", &ORVENConfigs::ShowAchievement);
}

void ORVENConfigs::onCreate() {
    instance = handle<ORVENConfigs>();
}

void ORVENConfigs::RunActions(Pagetype pagetype, int lvlNum, int) {
    levelNumber = lvlNum;
    engine::log::debug("RunActions:: page " + std::to_string(static_cast<int>(pagetype)) +
                       " level " + std::to_string(lvlNum));
    // The menu advert, the daily bonus and the promotion icon join these steps with their
    // components; until then each is a reference that is empty.
    switch (pagetype) {
        case Pagetype::menu:
            engine::setActive(loadingPage, false);
            interstitialIfListed(0);
            break;
        case Pagetype::levelselection:
            HideRewardUI();
            interstitialIfListed(1);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::upgrade:
            HideRewardUI();
            interstitialIfListed(2);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::playarea:
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::levelcomplete:
            levelCompleteInterstitial();
            invoke("ShowRateOrsharePopup", kRateOrShareDelay);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::levelfail:
            interstitialIfListed(4);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::pause:
            interstitialIfListed(5);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::none:
            break;
    }
}

void ORVENConfigs::interstitialIfListed(std::size_t entry) {
    if (showAds == 1 && listed(adsInPageType, entry)) ShowInterstitialAds();
}

void ORVENConfigs::levelCompleteInterstitial() {
    if (showAds != 1 || !listed(adsInPageType, 3)) return;
    ++levelCompleteCount;
    if (levelNumber >= kAlwaysInterstitialFromLevel) {
        ShowInterstitialAds();
        return;
    }
    const int every = std::abs(adsFrequencyInLvls);
    if (every != 0 && levelCompleteCount % every == 0) ShowInterstitialAds();
}

void ORVENConfigs::ShowRateOrsharePopup() {
    const auto level = static_cast<float>(levelNumber);
    if (levelIn(RateData, level)) engine::setActive(RatePopup, true);
    if (levelIn(ShareData, level)) engine::setActive(SharePopup, true);
}

void ORVENConfigs::ShowInterstitialAds() {
    if (engine::Ads* ads = engine::Ads::find(world())) {
        ads->showInterstitial();
    } else {
        engine::log::warn("ORVENConfigs:: no advertising facade; interstitial skipped");
    }
}

void ORVENConfigs::AddCoinsInPages(int coins) {
    GameEnumsManager::AddCoins(coins);
    const int total = GameEnumsManager::TotalCoins();
    engine::log::debug("AddCoinsInPages:: " + std::to_string(total));
    // The first live screen with a coin label shows it.
    engine::Text* label = nullptr;
    if (MenuManager* menu = MenuManager::Instance.get()) {
        label = menu->totalCoinsTxt.get();
    } else if (LevelSelectionController* levels = LevelSelectionController::Instance.get()) {
        label = levels->totalCoinsText.get();
    } else if (UpgradeManager* shop = UpgradeManager::Instance.get()) {
        label = shop->totalCoinsText.get();
    }
    if (label != nullptr) label->text = std::to_string(total);
}

void ORVENConfigs::ShowToast(std::string_view mystr) {
    if (engine::Toasts* toasts = engine::Toasts::find(world())) {
        toasts->show(mystr);
    } else {
        engine::log::info("toast:: " + std::string(mystr));
    }
}

void ORVENConfigs::HideRewardUI() {
    engine::setActive(RewardsPopup, false);
}

void ORVENConfigs::ShowSocialRewardsPopup() {
    engine::setActive(RewardsPopup, true);
}

std::string ORVENConfigs::storeAddress() const {
    return storePageAddress + bundleIdentifier;
}

void ORVENConfigs::ShareOurGame() {
    engine::SystemShell* shell = engine::SystemShell::find(world());
    if (shell == nullptr) return;
    shell->shareText(
        productName,
        "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ " + storeAddress());
}

void ORVENConfigs::RateOurGame() {
    if (engine::SystemShell* shell = engine::SystemShell::find(world())) {
        shell->openAddress(storeAddress());
    }
}

void ORVENConfigs::ShowMoreGames() {
    ORVENMoreGames* mg = ORVENMoreGames::instance.get();
    if (mg == nullptr) return;
    if (engine::SystemShell* shell = engine::SystemShell::find(world())) {
        shell->openAddress(mg->playStoreMGLink);
    }
}

void ORVENConfigs::OpenLocalizePopup() {
    engine::setActive(LanguagesPopup, true);
}

}  // namespace game
