#pragma once
// The long-lived configuration object every screen reaches through `instance`. It lives on the
// first screen: it hands over to the user agreement or the next scene, and downloads the game's
// configuration document and then its category's document (the menu advert and the exit page's
// games), keeping a copy of each in the data folder. Each page reports itself through
// RunActions when it opens; the component decides from the configuration whether that page shows
// an interstitial, and offers the shared services: the menu advert, coin crediting with a label
// refresh, toasts, rating, sharing, the back key's exit popup and the popups every page can open.
//
// Until the configuration document has been read, the switches keep their authored defaults
// (0: no interstitials) and the lists are empty. A failed or partial read keeps what an earlier
// step stored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/remote/PictureDownload.h"

namespace engine {
class GameObject;
class Image;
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

    // The category shared with the maker's other games; selects the category document.
    enum class GameCategory : std::int32_t {
        Action = 0,
        Puzzle = 1,
        Adventure = 2,
        Racing = 3,
        Simulation = 4,
        Parking = 5,
        TrainGame = 6,
        MegarampGames = 7,
        MatchThreeGames = 8,
        RunningGames = 9
    };

    // The one created last; lives across scenes on an object marked to persist.
    static inline engine::Handle<ORVENConfigs> instance;
    // Preference keys: "true" once the user agreement was accepted, and once the welcome bonus
    // was taken.
    static constexpr std::string_view useragreement = "useragreement";
    static constexpr std::string_view welcomeBonus = "welcomeBonus";
    // The names of the local copies in the data folder.
    static constexpr std::string_view kGameDocumentCopy = "Brackenmoor.xml";
    static constexpr std::string_view kCategoryDocumentCopy = "adsetup.xml";
    // The game document's name under a configuration server given for the run.
    static constexpr std::string_view kGameDocumentName = "bottlerange.xml";

    // --- What the executable hands over for the run (empty in tests unless they set it) ---
    // The configuration server's base address given for this run (--config-url); when set it
    // replaces the authored `serverBaseAddress` and `xmlLink`.
    static inline std::string configServer;
    // The shipped documents' folder as a file address: the server when none is authored or
    // given, so a machine without a network still shows every feature.
    static inline std::string shippedServer;
    // Where the local copies are kept: the folder the preferences live in. Empty keeps none.
    static inline std::string dataFolder;
    // The installed application's version text.
    static inline std::string installedVersion;
    // True once the menu advert was shown in this run.
    static inline bool isMenuAdShown = false;

    // --- Settings ---
    GameCategory game_category = GameCategory::Action;
    std::string serverBaseAddress;  // ends in '/'; the category documents lie under it
    std::string xmlLink;            // the game document's full address
    std::string MenuAdUrl;          // the category document's, made from the two above
    std::string NextSceneName;      // the scene after the first screen
    int loadingTime = 0;            // seconds the first screen stays before it
    std::string privacyPolicyAddress;
    std::string licenceAgreementAddress;
    float menuAdDelay = 0.0f;            // seconds from the menu's page action to the menu advert
    Pagetype pagetype = Pagetype::none;  // this component's own page; read by ShowRewardsUI
    int WelcomeBonus = 0;                // coins of the welcome bonus

    // --- Configuration values (authored defaults until the document is read) ---
    std::string currentVersionNum;  // the installed version, read at start
    std::string armv7Num;           // the two current versions the game document names
    std::string armv64Num;
    int showAds = 0;                   // switch: 1 shows interstitials
    int showMenuAd = 0;                // switch: 1 shows the menu advert
    int adsFrequencyInLvls = 0;        // level completes per interstitial
    std::vector<float> adsInPageType;  // entry i: 1.0 shows an interstitial on that page
    std::vector<float> RateData;       // levels after which the rate popup opens
    std::vector<float> ShareData;      // levels after which the share popup opens
    // The store's product-page address, ending in "id=", and this game's identifier on it.
    std::string storePageAddress;
    std::string bundleIdentifier;
    std::string productName;
    // From the category document: the menu advert and the exit page's three games.
    std::string MenuAdImageUrl, MenuAdImageLink;
    std::string ExitAdImgUrl1, ExitAdImgUrl2, ExitAdImgUrl3;
    std::string ExitAdImgLink1, ExitAdImgLink2, ExitAdImgLink3;
    std::string noOfDownloads1, noOfDownloads2, noOfDownloads3;

    // --- Run state ---
    int levelNumber = 0;         // level number of the last page action
    int levelCompleteCount = 0;  // level-complete pages that passed the interstitial switches

    // --- Pages, popups and pictures (empty where a scene has none) ---
    engine::Handle<engine::GameObject> loadingPage;
    engine::Handle<engine::GameObject> UserAgreementPage;
    engine::Handle<engine::GameObject> menuAdPopup;
    engine::Handle<engine::GameObject> menuAd_CloseBtn;
    engine::Handle<engine::GameObject> welcomeBonusPopup;
    engine::Handle<engine::GameObject> updateGamePopup;
    engine::Handle<engine::GameObject> ExitPageObj;          // the exit popup offline
    engine::Handle<engine::GameObject> ExitWithInternetObj;  // the one with the maker's games
    engine::Handle<engine::Image> MenuAdImage;
    engine::Handle<engine::Image> ExitAdImg1, ExitAdImg2, ExitAdImg3;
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
    void onStart() override;
    void onUpdate() override;

    // --- The first screen and the documents ---
    // One more download and read of the game document (nothing calls it; a button may).
    void StartXMLDownloading();
    // The device reports a way to the internet (reachability only, not a real connection).
    bool isWifi_OR_Data_Availble() const;
    void ShowUserAgreement();
    void LoadNextScene();
    // The document reads, on text already downloaded: each stores its values in the order the
    // document lists them and stops at the first missing or malformed one, keeping what it
    // stored. True when the game document was read to its end.
    bool GetXMlData(std::string_view text);
    void GetMenuAdAndExitAdsXmlData(std::string_view text);
    // The picture downloads of the category document's four pictures.
    void downloadMenuAdImg(const std::string& url);
    void downLoad_ExitAd1_Img(const std::string& url);
    void downLoad_ExitAd2_Img(const std::string& url);
    void downLoad_ExitAd3_Img(const std::string& url);

    // --- The menu advert ---
    void ShowMenuAd();
    void EnableMenuADCloseBtn();
    void MenuAdClicked();
    void Close_MenuAd();

    // A page reports that it opened. `lvlNum` is the page's level where it has one (the level
    // complete screen), else 0; `lvlScore` is ignored.
    void RunActions(Pagetype page, int lvlNum, int lvlScore);
    // Opens the rate and/or share popup when the last page action's level is in their lists.
    void ShowRateOrsharePopup();
    // Shows an interstitial whatever the configuration says.
    void ShowInterstitialAds();
    // After the user agreement: the welcome bonus when it was never taken, else the next scene.
    void ShowWelcomeBonusPopup();
    // The update popup when the installed version is neither current one.
    void ShowGameUpdatePopup();
    // Asks the daily bonus to check; nothing while the game has none.
    void ShowDailyRewards();
    void ShowRewardsUI();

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
    void PrivacyPolicy();
    void TermsOfService();
    // This game has no sign-in, leaderboard, tracking or analytics services: these return at
    // once.
    void GoogleSignIn() {}
    void ShowLeaderboard() {}
    void ShowAchievement() {}
    void TrackUser(std::string_view) {}
    void FirebaseEventLogScreenName(std::string_view) {}

private:
    void interstitialIfListed(std::size_t entry);
    void levelCompleteInterstitial();
    std::string storeAddress() const;
    void openAddress(const std::string& address);
    engine::Routine DownloadXMLFromServer();
    engine::Routine downloadCategoryDocument();
    // Where a document's picture address leads, and whether it may be a file: only an address
    // relative to the configured server inherits its scheme.
    void downloadPicture(const std::string& url, engine::Handle<engine::Image> target);
    std::string localCopy(std::string_view name) const;

    PictureDownloads pictures_;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::ORVENConfigs::Pagetype> {
    static constexpr std::string_view name = "Pagetype";
    static constexpr std::array<engine::EnumEntry, 8> entries{{{"none", 0},
                                                               {"menu", 1},
                                                               {"levelselection", 2},
                                                               {"upgrade", 3},
                                                               {"playarea", 4},
                                                               {"levelcomplete", 5},
                                                               {"levelfail", 6},
                                                               {"pause", 7}}};
};

template <>
struct engine::EnumTraits<game::ORVENConfigs::GameCategory> {
    static constexpr std::string_view name = "GameCategory";
    static constexpr std::array<engine::EnumEntry, 10> entries{{{"Action", 0},
                                                                {"Puzzle", 1},
                                                                {"Adventure", 2},
                                                                {"Racing", 3},
                                                                {"Simulation", 4},
                                                                {"Parking", 5},
                                                                {"TrainGame", 6},
                                                                {"MegarampGames", 7},
                                                                {"MatchThreeGames", 8},
                                                                {"RunningGames", 9}}};
};
