// The exit page: quitting, which popup each no and close button hides, the addresses its
// buttons open and the download counts from the category document.

#include "game/remote/ExitPage.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"

namespace {

using game::ExitPage;
using game::ORVENConfigs;

// Members are built in the order written, so the world comes first, then the services, then the
// components that may look for them. The page is wired by the constructor body but does not start
// until a test steps the world; tests that never step call its methods on an unstarted component.
struct ExitPageTest : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    engine::Net& net = engine::Net::install(world, engine::NetMode::LocalOnly);
    ORVENConfigs& configs = world.createObject("Configs").addComponent<ORVENConfigs>();
    engine::GameObject& root = world.createObject("ExitPage");
    ExitPage& page = root.addComponent<ExitPage>();
    engine::GameObject& online = world.createObject("ExitWithInternetObj", &root);
    engine::GameObject& offline = world.createObject("ExitPageObj", &root);
    engine::Text* counts[3] = {};

    ExitPageTest() {
        page.exitWithInternetPopup = &online;
        page.exitwithoutInternetPopup = &offline;
        // Each label begins as "Free", so a label the page never wrote to can be told from one it
        // filled, even one it filled with an empty text.
        for (int i = 0; i < 3; ++i) {
            counts[i] = &world.createObject("DownloadText", &online).addComponent<engine::Text>();
            counts[i]->text = "Free";
        }
        page.DownloadText1 = counts[0];
        page.DownloadText2 = counts[1];
        page.DownloadText3 = counts[2];
    }
};

TEST_F(ExitPageTest, EachNoAndCloseButtonHidesOnlyItsOwnPopup) {
    // Lambdas without captures convert to plain function pointers, so one loop can press every
    // button. The two flags are the popups' state after the press: {false, true} means the online
    // popup went and the offline one stayed.
    const struct {
        void (*button)(ExitPage&);
        bool onlineShown, offlineShown;
    } cases[] = {
        {[](ExitPage& p) { p.ExitWithInternet_NoBtnClicked(); }, false, true},
        {[](ExitPage& p) { p.CloseExitWithInternet(); }, false, true},
        {[](ExitPage& p) { p.ExitWithoutInternet_NoBtnClicked(); }, true, false},
        {[](ExitPage& p) { p.CloseExitWithoutInternet(); }, true, false},
    };
    for (const auto& c : cases) {
        // Both popups are raised again before each press. Otherwise the second row would find the
        // online popup already hidden by the first and pass even if its button did nothing.
        online.setActive(true);
        offline.setActive(true);
        c.button(page);
        EXPECT_EQ(online.activeSelf(), c.onlineShown);
        EXPECT_EQ(offline.activeSelf(), c.offlineShown);
    }
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(ExitPageTest, YesAsksTheGameToQuit) {
    page.Yes();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(ExitPageTest, RateAndTheGamesOpenTheirStorePagesAndThePopupStays) {
    // The rate address is the store prefix with the bundle identifier appended, so the prefix has
    // to end in "id=".
    configs.storePageAddress = "https://play.google.com/store/apps/details?id=";
    configs.bundleIdentifier = "com.bottlerange.game";
    configs.ExitAdImgLink1 = "https://example.org/1";
    configs.ExitAdImgLink2 = "https://example.org/2";
    configs.ExitAdImgLink3 = "https://example.org/3";
    const struct {
        void (*button)(ExitPage&);
        const char* opened;
    } cases[] = {
        {[](ExitPage& p) { p.RateOurGameBtnClicked(); },
         "https://play.google.com/store/apps/details?id=com.bottlerange.game"},
        {[](ExitPage& p) { p.Game1Clicked(); }, "https://example.org/1"},
        {[](ExitPage& p) { p.Game2Clicked(); }, "https://example.org/2"},
        {[](ExitPage& p) { p.Game3Clicked(); }, "https://example.org/3"},
    };
    // The four addresses differ, so an address left over from the previous press cannot satisfy
    // the next check.
    for (const auto& c : cases) {
        c.button(page);
        EXPECT_EQ(shell.lastOpened(), c.opened);
        EXPECT_TRUE(online.activeSelf());
    }
}

TEST_F(ExitPageTest, TheCategoryDocumentsCountsShowOnceThePageHasStarted) {
    // Attribute order varies between the elements, so values have to be found by name. The
    // reference &#x202E; is the right-to-left override character, which must not reach the label,
    // and the empty third count must replace "Free" with nothing.
    const std::string category = R"(<GameCategory>
        <commongame MenuAdImageurl="" MenuAdImgLink=""/>
        <ExitAd1 ExitAdImageLink1="" ExitAdImageUrl1="" noOfDownloads="10M+"/>
        <ExitAd2 ExitAdImageUrl2="" ExitAdImageLink2="" noOfDownloads="5M+&#x202E;"/>
        <ExitAd3 ExitAdImageUrl3="" ExitAdImageLink3="" noOfDownloads=""/></GameCategory>)";
    configs.GetMenuAdAndExitAdsXmlData(category);  // the page has not started: authored texts
    EXPECT_EQ(counts[0]->text, "Free");

    // One frame starts the page. The document is then read a second time, because the read before
    // the start left the labels alone.
    world.step(1.0f / 60.0f);
    configs.GetMenuAdAndExitAdsXmlData(category);
    EXPECT_EQ(counts[0]->text, "10M+");  // exactly as written
    EXPECT_EQ(counts[1]->text, "5M+");   // no direction override from a server
    EXPECT_EQ(counts[2]->text, "");
}

}  // namespace
