#pragma once
// The long-lived configuration object every screen reaches through `instance`. Each page reports
// itself through RunActions when it opens; the component decides from the remote configuration
// whether that page shows an interstitial, and offers the shared services: coin crediting with a
// label refresh, toasts, rating, sharing and the popups every page can open.
//
// Until the configuration document has been read, the switches keep their authored defaults
// (0: no interstitials) and the lists are empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ORVENConfigs : public engine::Component {
public:
    enum class Pagetype : std::int32_t {
        none = 0,
        menu = 1,
        levelselection = 2,
        upgrade = 3,
        playarea = 4,
        levelcomplete = 5,
        levelfail = 6,
        pause = 7
    };

    // The one created last; lives across scenes on an object marked to persist.
    static inline engine::Handle<ORVENConfigs> instance;

    // --- Configuration values (authored defaults until the document is read) ---
    int showAds = 0;                   // switch: 1 shows interstitials
    int showMenuAd = 0;                // switch; authored but unused
    int adsFrequencyInLvls = 0;        // level completes per interstitial
    std::vector<float> adsInPageType;  // entry i: 1.0 shows an interstitial on that page
    std::vector<float> RateData;       // levels after which the rate popup opens
    std::vector<float> ShareData;      // levels after which the share popup opens
    // The store's product-page address, ending in "id=", and this game's identifier on it.
    std::string storePageAddress;
    std::string bundleIdentifier;
    std::string productName;

    // --- Run state ---
    int levelNumber = 0;         // level number of the last page action
    int levelCompleteCount = 0;  // level-complete pages that passed the interstitial switches

    // --- Popups (empty until their screens are authored) ---
    engine::Handle<engine::GameObject> loadingPage;
    engine::Handle<engine::GameObject> RewardsPopup;
    engine::Handle<engine::GameObject> RatePopup;
    engine::Handle<engine::GameObject> SharePopup;
    engine::Handle<engine::GameObject> LanguagesPopup;

    // Runs `service` on the live configuration object; nothing when there is none, which is how
    // every page reaches it.
    template <class... Params, class... Args>
    static void ifLive(void (ORVENConfigs::*service)(Params...), Args&&... args) {
        if (ORVENConfigs* live = instance.get()) (live->*service)(std::forward<Args>(args)...);
    }

    static void describe(engine::TypeBuilder<ORVENConfigs>& t);

    void onCreate() override;

    // A page reports that it opened. `lvlNum` is the page's level where it has one (the level
    // complete screen), else 0; `lvlScore` is ignored.
    void RunActions(Pagetype pagetype, int lvlNum, int lvlScore);
    // Opens the rate and/or share popup when the last page action's level is in their lists.
    void ShowRateOrsharePopup();
    // Shows an interstitial whatever the configuration says.
    void ShowInterstitialAds();

    // Adds `coins` to the main flow's total and shows the new total on the coin label of the
    // screen that is open. Credits the coins also when no such screen is live.
    static void AddCoinsInPages(int coins);
    // A short system toast.
    void ShowToast(std::string_view mystr);

    void HideRewardUI();
    void ShowSocialRewardsPopup();
    // The share sheet with the game's store address.
    void ShareOurGame();
    // The game's page in the store.
    void RateOurGame();
    // The maker's page of games; needs the promotion component, so nothing happens without it.
    void ShowMoreGames();
    void OpenLocalizePopup();
    // This game has no sign-in services: both return at once.
    void ShowLeaderboard() {}
    void ShowAchievement() {}

private:
    void interstitialIfListed(std::size_t entry);
    void levelCompleteInterstitial();
    std::string storeAddress() const;
};

}  // namespace game
