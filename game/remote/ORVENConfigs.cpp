/*
 * Fetches the game's two configuration documents and acts on them: advert switches, rate and share
 * levels, the update notice, and the pictures and links of the menu advert and exit page. onCreate
 * settles the addresses, and onStart starts the downloads beside a timer that leads to the
 * agreement page or the next scene. The category document is requested only after the game
 * document has been read completely. Screens then report themselves through RunActions, which
 * consults the values read so far to choose adverts and popups. Several steps are delayed by
 * invoking a method by name.
 */
#include "game/remote/ORVENConfigs.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/app/SystemShell.h"
#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryPictures.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/net/WholeFile.h"
#include "engine/render/PictureFile.h"
#include "engine/text/TextStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/remote/ConfigReading.h"
#include "game/remote/ExitPage.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/rewards/DailyBonusController.h"
#include "game/screens/LevelSelectionController.h"
#include "game/screens/MenuManager.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"
#include "game/state/SceneLoads.h"

namespace game {

namespace {

constexpr float kRateOrShareDelay = 1.0f;
// From this level on, each counted level completion shows an interstitial, whatever the frequency
// says.
constexpr int kAlwaysInterstitialFromLevel = 9;
constexpr float kAgreementDelay = 1.0f;    // seconds before the agreement page shows
constexpr double kDocumentDelay = 0.1;     // seconds before each document is fetched
constexpr float kMenuAdCloseDelay = 3.0f;  // seconds before the advert's close button
constexpr float kMenuAdCloseGrowSeconds = 0.35f;
// A document is a few kilobytes and a picture a few hundred; anything far larger is not one.
constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 10;

// The category documents under the server's base address, by GameCategory.
constexpr std::array<std::string_view, 10> kCategoryPaths = {
    "commonmenuadxml/action.xml",     "commonmenuadxml/puzzle.xml",
    "commonmenuadxml/adventure.xml",  "commonmenuadxml/racing.xml",
    "commonmenuadxml/simulation.xml", "commonmenuadxml/parking.xml",
    "commonmenuadxml/train.xml",      "commonmenuadxml/megaramp.xml",
    "commonmenuadxml/matchthree.xml", "commonmenuadxml/running.xml"};

// The entry must be exactly 1, and one past the end counts as not listed. With 1, 0, 1 in the
// list, entries 0 and 2 are listed, while 1 and 5 are not.
bool listed(const std::vector<float>& list, std::size_t entry) {
    return entry < list.size() && list[entry] == 1.0f;
}

// Only the first two entries count: with 3, 7, 12 in the list, level 7 matches and level 12 does
// not. Comparing floats exactly works here because whole numbers of this size have exact float
// values.
bool levelIn(const std::vector<float>& list, float level) {
    for (std::size_t k = 0; k < 2 && k < list.size(); ++k)
        if (list[k] == level) return true;
    return false;
}

}  // namespace

// The invoke calls in this class name LoadNextScene, ShowUserAgreement, ShowMenuAd,
// EnableMenuADCloseBtn and ShowRateOrsharePopup as strings, so renaming one of them means changing
// the string both here and at the call.
void ORVENConfigs::describe(engine::TypeBuilder<ORVENConfigs>& t) {
    t.field("game_category", &ORVENConfigs::game_category);
    t.field("serverBaseAddress", &ORVENConfigs::serverBaseAddress);
    t.field("xmlLink", &ORVENConfigs::xmlLink);
    t.field("NextSceneName", &ORVENConfigs::NextSceneName);
    t.field("loadingTime", &ORVENConfigs::loadingTime);
    t.field("privacyPolicyAddress", &ORVENConfigs::privacyPolicyAddress);
    t.field("licenceAgreementAddress", &ORVENConfigs::licenceAgreementAddress);
    t.field("menuAdDelay", &ORVENConfigs::menuAdDelay);
    t.field("pagetype", &ORVENConfigs::pagetype);
    t.field("WelcomeBonus", &ORVENConfigs::WelcomeBonus);
    t.field("armv7Num", &ORVENConfigs::armv7Num);
    t.field("armv64Num", &ORVENConfigs::armv64Num);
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
    t.field("UserAgreementPage", &ORVENConfigs::UserAgreementPage);
    t.field("menuAdPopup", &ORVENConfigs::menuAdPopup);
    t.field("menuAd_CloseBtn", &ORVENConfigs::menuAd_CloseBtn);
    t.field("welcomeBonusPopup", &ORVENConfigs::welcomeBonusPopup);
    t.field("updateGamePopup", &ORVENConfigs::updateGamePopup);
    t.field("ExitPageObj", &ORVENConfigs::ExitPageObj);
    t.field("ExitWithInternetObj", &ORVENConfigs::ExitWithInternetObj);
    t.field("MenuAdImage", &ORVENConfigs::MenuAdImage);
    t.field("ExitAdImg1", &ORVENConfigs::ExitAdImg1);
    t.field("ExitAdImg2", &ORVENConfigs::ExitAdImg2);
    t.field("ExitAdImg3", &ORVENConfigs::ExitAdImg3);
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
    t.method("GoogleSignIn", &ORVENConfigs::GoogleSignIn);
    t.method("StartXMLDownloading", &ORVENConfigs::StartXMLDownloading);
    t.method("ShowUserAgreement", &ORVENConfigs::ShowUserAgreement);
    t.method("LoadNextScene", &ORVENConfigs::LoadNextScene);
    t.method("ShowMenuAd", &ORVENConfigs::ShowMenuAd);
    t.method("EnableMenuADCloseBtn", &ORVENConfigs::EnableMenuADCloseBtn);
    t.method("MenuAdClicked", &ORVENConfigs::MenuAdClicked);
    t.method("Close_MenuAd", &ORVENConfigs::Close_MenuAd);
    t.method("ShowWelcomeBonusPopup", &ORVENConfigs::ShowWelcomeBonusPopup);
    t.method("ShowGameUpdatePopup", &ORVENConfigs::ShowGameUpdatePopup);
    t.method("ShowDailyRewards", &ORVENConfigs::ShowDailyRewards);
    t.method("ShowRewardsUI", &ORVENConfigs::ShowRewardsUI);
    t.method("PrivacyPolicy", &ORVENConfigs::PrivacyPolicy);
    t.method("TermsOfService", &ORVENConfigs::TermsOfService);
}

// A non-empty configServer overrides the authored base address, and shippedServer fills in only
// when neither is set. An authored xmlLink survives unless configServer is given, since it would
// otherwise still point at the other server.
void ORVENConfigs::onCreate() {
    instance = handle<ORVENConfigs>();
    const bool given = !configServer.empty();
    if (given) {
        serverBaseAddress = configServer;
    } else if (serverBaseAddress.empty()) {
        serverBaseAddress = shippedServer;
    }
    if (given || xmlLink.empty()) xmlLink = serverBaseAddress + std::string(kGameDocumentName);
    const auto category = static_cast<std::size_t>(game_category);
    // A category outside the table, including a negative one that the cast turns into a huge
    // index, leaves MenuAdUrl as it was. The path is joined without a separator, so the base
    // address has to end with its own slash.
    if (category < kCategoryPaths.size()) {
        MenuAdUrl = serverBaseAddress + std::string(kCategoryPaths[category]);
    }
}

// The installed version is set before the download starts because ShowGameUpdatePopup compares
// against it. The way to the next scene is a plain timer and does not wait for either document.
void ORVENConfigs::onStart() {
    // The window keeps the screen from dimming for as long as it is open.
    currentVersionNum = installedVersion;
    engine::log::debug("ORVENConfigs:: version " + currentVersionNum + ", identifier " +
                       bundleIdentifier);
    if (prefstore::getString(useragreement, "") == "true") {
        invoke("LoadNextScene", static_cast<float>(loadingTime));
    } else {
        invoke("ShowUserAgreement", kAgreementDelay);
    }
    StartXMLDownloading();
    if (engine::Ads* ads = engine::Ads::find(world())) ads->initialize();
}

void ORVENConfigs::onUpdate() {
    // Polled before the key check, because the return below is taken on every frame without an
    // Escape press and picture downloads would otherwise not be attended to.
    pictures_.poll();
    const engine::Input* input = engine::Input::find(world());
    if (input == nullptr || !input->getKeyDown("Escape")) return;
    // Reachability is asked at the press, so the popup fits the connection of that moment. A world
    // without a network service counts as offline.
    engine::setActive(isWifi_OR_Data_Availble() ? ExitWithInternetObj : ExitPageObj, true);
}

void ORVENConfigs::StartXMLDownloading() {
    startRoutine(DownloadXMLFromServer());
}

bool ORVENConfigs::isWifi_OR_Data_Availble() const {
    const engine::Net* net = engine::Net::find(world());
    return net != nullptr && net->reachable();
}

void ORVENConfigs::ShowUserAgreement() {
    engine::setActive(loadingPage, false);
    engine::setActive(UserAgreementPage, true);
}

void ORVENConfigs::LoadNextScene() {
    scenes::load(world(), NextSceneName);
}

// An empty result means there is no data folder; keepCopy takes it as nothing to write.
std::string ORVENConfigs::localCopy(std::string_view name) const {
    return dataFolder.empty() ? std::string() : dataFolder + "/" + std::string(name);
}

namespace {

// Keeps the downloaded text as the local copy; a failure leaves the earlier copy and is logged.
void keepCopy(const std::string& path, std::string_view text) {
    if (path.empty()) return;
    std::string error;
    if (!engine::writeWholeFile(path, text, error)) {
        engine::log::warn("ORVENConfigs:: the local copy was not replaced: " + error);
    }
}

engine::DownloadLimits documentLimits() {
    engine::DownloadLimits limits;
    // 256 << 10 is 262144 bytes, and the same limit holds for both documents.
    limits.maxBytes = kMaxDocumentBytes;
    limits.allowFile = true;  // the configured addresses may be the shipped documents
    return limits;
}

}  // namespace

// Runs as a coroutine, so the waits do not block the frame. The shared pointer www keeps the body
// alive while it is written and parsed. A failed download ends the routine quietly, leaving the
// values and the local copy as they were.
engine::Routine ORVENConfigs::DownloadXMLFromServer() {
    co_await engine::wait(kDocumentDelay);
    engine::Net* net = engine::Net::find(world());
    if (net == nullptr) co_return;
    const std::shared_ptr<engine::Download> www = net->fetch(xmlLink, documentLimits());
    co_await engine::waitFor(www);
    if (!www->ok()) co_return;
    keepCopy(localCopy(kGameDocumentCopy), www->body());
    // Read from the text just kept, so a copy that could not be written is not read stale.
    if (!GetXMlData(www->body())) co_return;
    // Starts a separate routine, so the update notice below does not wait for the category
    // document.
    startRoutine(downloadCategoryDocument());
    ShowGameUpdatePopup();
}

// Reads in a fixed order and stops at the first failure: values already read stay in force and
// later ones keep what they had. If AdsInPages holds "1_0_1", those three entries are stored, the
// check for 6 fails, RateData and ShareData are left alone, and the caller neither fetches the
// category document nor compares versions. listed() then treats entries 3 to 5 as off.
bool ORVENConfigs::GetXMlData(std::string_view text) {
    config::DocumentReader doc(text, "Tallowfinch", "game document");
    if (!doc.text("GameVersion", "armv7", armv7Num)) return false;
    if (!doc.text("GameVersion", "armv64", armv64Num)) return false;
    if (!doc.integer("ShowAds", "showMenuAd", showMenuAd)) return false;
    if (!doc.integer("ShowAds", "AdsActive", showAds)) return false;
    if (!doc.integer("ShowAds", "AdsFrequencyInLevels", adsFrequencyInLvls)) return false;
    // Each list is stored before its length is checked: a short one stays in force.
    if (!doc.list("AdsInPages", "pagetype", '_', adsInPageType)) return false;
    if (!doc.atLeast(adsInPageType, 6, "AdsInPages")) return false;
    if (!doc.list("RateUs", "RateLevelNum", ' ', RateData)) return false;
    if (!doc.atLeast(RateData, 2, "RateUs")) return false;
    if (!doc.list("ShareUs", "ShareLevelNum", ' ', ShareData)) return false;
    return doc.atLeast(ShareData, 2, "ShareUs");
}

// Looks the network service up again after the wait instead of carrying a pointer across it, and
// otherwise follows the same steps as the game document.
engine::Routine ORVENConfigs::downloadCategoryDocument() {
    co_await engine::wait(kDocumentDelay);
    engine::Net* net = engine::Net::find(world());
    if (net == nullptr) co_return;
    const std::shared_ptr<engine::Download> www = net->fetch(MenuAdUrl, documentLimits());
    co_await engine::waitFor(www);
    if (!www->ok()) co_return;
    keepCopy(localCopy(kCategoryDocumentCopy), www->body());
    GetMenuAdAndExitAdsXmlData(www->body());
}

// Each picture is requested as soon as its own entry is complete, so a fault further down does not
// cost the earlier ones. If ExitAd2 lacks its link, the menu picture and the first exit picture
// are still requested, but the second and third are not, and the exit page is not given new
// counts.
void ORVENConfigs::GetMenuAdAndExitAdsXmlData(std::string_view text) {
    config::DocumentReader doc(text, "GameCategory", "category document");
    if (!doc.text("commongame", "MenuAdImageurl", MenuAdImageUrl)) return;
    if (!doc.text("commongame", "MenuAdImgLink", MenuAdImageLink)) return;
    downloadMenuAdImg(MenuAdImageUrl);
    if (!doc.text("ExitAd1", "ExitAdImageLink1", ExitAdImgLink1)) return;
    if (!doc.text("ExitAd1", "ExitAdImageUrl1", ExitAdImgUrl1)) return;
    if (!doc.text("ExitAd1", "noOfDownloads", noOfDownloads1)) return;
    downLoad_ExitAd1_Img(ExitAdImgUrl1);
    if (!doc.text("ExitAd2", "ExitAdImageUrl2", ExitAdImgUrl2)) return;
    if (!doc.text("ExitAd2", "ExitAdImageLink2", ExitAdImgLink2)) return;
    if (!doc.text("ExitAd2", "noOfDownloads", noOfDownloads2)) return;
    downLoad_ExitAd2_Img(ExitAdImgUrl2);
    if (!doc.text("ExitAd3", "ExitAdImageUrl3", ExitAdImgUrl3)) return;
    if (!doc.text("ExitAd3", "ExitAdImageLink3", ExitAdImgLink3)) return;
    if (!doc.text("ExitAd3", "noOfDownloads", noOfDownloads3)) return;
    downLoad_ExitAd3_Img(ExitAdImgUrl3);
    // An exit page that has not started yet keeps its authored counts.
    if (ExitPage* exit = ExitPage::_instance.get()) exit->AssignGameNameAndDownloadsForExitpage();
}

void ORVENConfigs::downloadMenuAdImg(const std::string& url) {
    downloadPicture(url, MenuAdImage);
}
void ORVENConfigs::downLoad_ExitAd1_Img(const std::string& url) {
    downloadPicture(url, ExitAdImg1);
}
void ORVENConfigs::downLoad_ExitAd2_Img(const std::string& url) {
    downloadPicture(url, ExitAdImg2);
}
void ORVENConfigs::downLoad_ExitAd3_Img(const std::string& url) {
    downloadPicture(url, ExitAdImg3);
}

// All four pictures share pictures_, which onUpdate polls each frame; the target is passed as a
// handle, not a raw pointer.
void ORVENConfigs::downloadPicture(const std::string& url, engine::Handle<engine::Image> target) {
    pictures_.start(world(), serverBaseAddress, url, target);
}

// Entries 0 to 5 of adsInPageType stand for menu, level selection, upgrade, level complete, level
// fail and pause, which is why the document must supply at least six; the play area has no entry.
// levelNumber is stored first because the level-complete advert and the delayed rate and share
// popups read it.
void ORVENConfigs::RunActions(Pagetype page, int lvlNum, int) {
    levelNumber = lvlNum;
    engine::log::debug("RunActions:: page " + std::to_string(static_cast<int>(page)) + " level " +
                       std::to_string(lvlNum));
    switch (page) {
        case Pagetype::menu:
            engine::setActive(loadingPage, false);
            // ShowMenuAd tests showMenuAd again after the delay, as a document read in between can
            // change it; reachability is tested only here.
            if (showMenuAd == 1 && isWifi_OR_Data_Availble()) invoke("ShowMenuAd", menuAdDelay);
            interstitialIfListed(0);
            // The menu does not hide the icon again: a new one is chosen.
            ORVENMoreGames::ifLive(&ORVENMoreGames::EnableRandomMGIcon);
            break;
        case Pagetype::levelselection:
            HideRewardUI();
            interstitialIfListed(1);
            ShowDailyRewards();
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
            // The popups are chosen when the delay ends, from levelNumber at that time, so another
            // RunActions call within the second changes which level is judged.
            invoke("ShowRateOrsharePopup", kRateOrShareDelay);
            ORVENMoreGames::ifLive(&ORVENMoreGames::ShowLCAd);
            ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
            break;
        case Pagetype::levelfail:
            interstitialIfListed(4);
            ORVENMoreGames::ifLive(&ORVENMoreGames::ShowLCAd);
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

// Only completions with adverts on and entry 3 listed are counted. With a frequency of 3, levels
// below 9 show an interstitial when the count reaches 3, 6 and so on. The count also rises from
// level 9 up, where the frequency is not consulted.
void ORVENConfigs::levelCompleteInterstitial() {
    if (showAds != 1 || !listed(adsInPageType, 3)) return;
    ++levelCompleteCount;
    if (levelNumber >= kAlwaysInterstitialFromLevel) {
        ShowInterstitialAds();
        return;
    }
    // abs makes -3 act like 3. Zero means no interstitial below level 9, and testing for it first
    // also avoids a division by zero.
    const int every = std::abs(adsFrequencyInLvls);
    if (every != 0 && levelCompleteCount % every == 0) ShowInterstitialAds();
}

// isMenuAdShown is not cleared when the advert is closed or clicked, so coming back to the menu
// does not bring it up again. The close button follows three seconds after the popup.
void ORVENConfigs::ShowMenuAd() {
    if (showMenuAd != 1 || isMenuAdShown) return;
    engine::setActive(menuAdPopup, true);
    isMenuAdShown = true;
    invoke("EnableMenuADCloseBtn", kMenuAdCloseDelay);
}

void ORVENConfigs::EnableMenuADCloseBtn() {
    engine::GameObject* close = menuAd_CloseBtn.get();
    if (close == nullptr) return;
    close->setActive(true);
    // Authored small, it grows into view.
    if (engine::Tweens* tweens = engine::Tweens::find(world())) {
        engine::TweenParams params;
        params.time = kMenuAdCloseGrowSeconds;
        params.ease = engine::Ease::Spring;
        // Only x and y are scaled to 1; z is not part of the tween. Without a tween service the
        // button is still active, but stays at its authored size.
        tweens->scaleTo(*close, engine::Axes::x(1.0f).withY(1.0f), params);
    }
}

// The popup is hidden whether or not a shell was there to open the link.
void ORVENConfigs::MenuAdClicked() {
    openAddress(MenuAdImageLink);
    engine::setActive(menuAdPopup, false);
}

void ORVENConfigs::Close_MenuAd() {
    engine::setActive(menuAdPopup, false);
}

void ORVENConfigs::ShowWelcomeBonusPopup() {
    // The preference holds text, so only the exact word "true" counts as taken; an absent key
    // means the bonus is still on offer.
    const bool taken = prefstore::getString(welcomeBonus, "") == "true";
    // Without a welcome bonus popup on this screen there is nothing to offer: go on.
    if (!taken && welcomeBonusPopup.get() != nullptr) {
        engine::setActive(welcomeBonusPopup, true);
    } else {
        LoadNextScene();
    }
}

// Versions are compared as text for equality, with no notion of older or newer. If the document
// gives 1.3 and 1.4, an installed 1.4 passes, while 1.2 and 1.5 both bring up the popup. The call
// comes only after both numbers have been read from the document.
void ORVENConfigs::ShowGameUpdatePopup() {
    if (currentVersionNum == armv7Num || currentVersionNum == armv64Num) return;
    engine::log::info("New version of update is available. please update the game");
    engine::setActive(updateGamePopup, true);
}

void ORVENConfigs::ShowDailyRewards() {
    // The qualifier is needed: without it the name would resolve to this member, which would call
    // itself without end.
    game::ShowDailyRewards();
}

void ORVENConfigs::ShowRewardsUI() {
    if (pagetype != Pagetype::menu && pagetype != Pagetype::playarea) {
        engine::setActive(RewardsPopup, true);
    }
}

// The two lists are judged separately, so a level in both opens both popups. With 3 and 7 for
// rating and 5 and 7 for sharing, level 7 does so.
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
    // The first live screen decides, even if its label is missing: the later screens are then not
    // tried and no label changes. The coins are already added by this point.
    if (MenuManager* menu = MenuManager::Instance.get()) {
        label = menu->totalCoinsTxt.get();
    } else if (LevelSelectionController* levels = LevelSelectionController::Instance.get()) {
        label = levels->totalCoinsText.get();
    } else if (UpgradeManager* shop = UpgradeManager::Instance.get()) {
        label = shop->totalCoinsText.get();
    }
    if (label != nullptr) label->text = std::to_string(total);
}

// Without a toast service the message goes to the log, so it is not lost.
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

// The two parts are joined as they stand, so storePageAddress must end exactly where the
// identifier belongs.
std::string ORVENConfigs::storeAddress() const {
    return storePageAddress + bundleIdentifier;
}

void ORVENConfigs::ShareOurGame() {
    engine::SystemShell* shell = engine::SystemShell::find(world());
    if (shell == nullptr) return;
    // The message comes from the text store under ShareMessageID, with the store address filled
    // into it, so its wording can change without touching this code.
    shell->shareText(productName, engine::TextStore::fillIn(
                                      engine::TextStore::word("ShareMessageID"), {storeAddress()}));
}

// Shared by the store, policy, licence and advert links; in a world without a shell the request is
// dropped without a log line.
void ORVENConfigs::openAddress(const std::string& address) {
    if (engine::SystemShell* shell = engine::SystemShell::find(world())) {
        shell->openAddress(address);
    }
}

void ORVENConfigs::RateOurGame() {
    openAddress(storeAddress());
}

void ORVENConfigs::ShowMoreGames() {
    // The address belongs to ORVENMoreGames, so with no live instance of it the button does
    // nothing.
    if (ORVENMoreGames* mg = ORVENMoreGames::instance.get()) openAddress(mg->playStoreMGLink);
}

void ORVENConfigs::PrivacyPolicy() {
    openAddress(privacyPolicyAddress);
}

void ORVENConfigs::TermsOfService() {
    openAddress(licenceAgreementAddress);
}

void ORVENConfigs::OpenLocalizePopup() {
    engine::setActive(LanguagesPopup, true);
}

}  // namespace game
