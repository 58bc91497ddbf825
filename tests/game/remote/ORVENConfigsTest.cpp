// Page actions: which pages show an interstitial under which configuration, the rate and share
// popups after chosen levels, and the store services.

#include "game/remote/ORVENConfigs.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "tests/game/rewards/FakeAds.h"

namespace {

using game::ORVENConfigs;
using Page = ORVENConfigs::Pagetype;

struct PageActions : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    ORVENConfigs& configs = world.createObject("Configs").addComponent<ORVENConfigs>();

    // The switches a configuration document would set for the level complete page.
    void levelCompleteAds(int frequency, float entry3 = 1.0f) {
        configs.showAds = 1;
        configs.adsInPageType = {0, 0, 0, entry3, 0, 0};
        configs.adsFrequencyInLvls = frequency;
    }
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            world.step(1.0f / 60.0f);
    }
    // Which of the level complete pages for `levels`, in order, showed an interstitial.
    std::string interstitialsFor(const std::vector<int>& levels) {
        std::string shown;
        for (int level : levels) {
            const std::size_t before = ads.interstitials.size();
            configs.RunActions(Page::levelcomplete, level, 0);
            shown += ads.interstitials.size() > before ? 'I' : '-';
        }
        return shown;
    }
};

TEST_F(PageActions, LevelCompleteInterstitialsFollowTheFrequencyAndTheLevel) {
    struct Case {
        int frequency;
        float entry3;
        std::vector<int> levels;
        std::string shown;
    };
    const Case cases[] = {
        {3, 1.0f, {1, 2, 3, 4, 5, 6, 7, 8}, "--I--I--"},
        {3, 1.0f, {1, 9, 2, 3}, "-II-"},  // level 9 on always shows one and still counts
        {0, 1.0f, {1, 2, 8, 9, 12}, "---II"},
        {1, 1.0f, {1, 2, 3}, "III"},
        {-1, 1.0f, {1, 2, 3}, "III"},
        {1, 0.0f, {1, 9, 12}, "---"},  // the page is not listed: nothing, not even from level 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        configs.levelCompleteCount = 0;
        levelCompleteAds(c.frequency, c.entry3);
        EXPECT_EQ(interstitialsFor(c.levels), c.shown);
    }
}

TEST_F(PageActions, OtherPagesShowAnInterstitialOnlyWhenTheirEntryIsOne) {
    configs.showAds = 1;
    configs.adsInPageType = {1, 1, 1, 0, 1, 1};
    for (Page page :
         {Page::menu, Page::levelselection, Page::upgrade, Page::levelfail, Page::pause}) {
        ads.interstitials.clear();
        configs.RunActions(page, 0, 0);
        EXPECT_EQ(ads.interstitials.size(), 1u) << static_cast<int>(page);
    }
    ads.interstitials.clear();
    configs.RunActions(Page::playarea, 0, 0);
    configs.RunActions(Page::none, 0, 0);
    EXPECT_TRUE(ads.interstitials.empty());

    configs.adsInPageType = {1};  // a short list: pages past its end show none
    configs.RunActions(Page::levelfail, 0, 0);
    EXPECT_TRUE(ads.interstitials.empty());
    configs.showAds = 0;  // the defaults before any document: no interstitial anywhere
    configs.adsInPageType = {1, 1, 1, 1, 1, 1};
    configs.RunActions(Page::menu, 0, 0);
    EXPECT_TRUE(ads.interstitials.empty());
}

TEST_F(PageActions, RateAndSharePopupsOpenASecondAfterTheChosenLevelsComplete) {
    engine::GameObject& rate = world.createObject("RatePopup");
    engine::GameObject& share = world.createObject("SharePopup");
    rate.setActive(false);
    share.setActive(false);
    configs.RatePopup = &rate;
    configs.SharePopup = &share;
    configs.RateData = {3, 7};
    configs.ShareData = {7};

    configs.RunActions(Page::levelcomplete, 3, 0);
    advance(0.9f);
    EXPECT_FALSE(rate.activeSelf());
    advance(0.2f);
    EXPECT_TRUE(rate.activeSelf());
    EXPECT_FALSE(share.activeSelf());

    rate.setActive(false);
    configs.RunActions(Page::levelfail, 7, 0);  // a fail page never opens them
    advance(1.5f);
    EXPECT_FALSE(rate.activeSelf());
    EXPECT_FALSE(share.activeSelf());

    configs.RunActions(Page::levelcomplete, 7, 0);
    advance(1.5f);
    EXPECT_TRUE(rate.activeSelf());
    EXPECT_TRUE(share.activeSelf());

    configs.RunActions(Page::none, 42, 0);  // records the level for a later popup check
    EXPECT_EQ(configs.levelNumber, 42);
}

TEST_F(PageActions, TheMenuPageHidesTheLoadingCover) {
    engine::GameObject& cover = world.createObject("loadingPage");
    configs.loadingPage = &cover;
    configs.RunActions(Page::levelselection, 0, 0);
    EXPECT_TRUE(cover.activeSelf());
    configs.RunActions(Page::menu, 0, 0);
    EXPECT_FALSE(cover.activeSelf());
}

TEST_F(PageActions, RateAndShareHandTheStoreAddressToTheSystem) {
    configs.storePageAddress = "https://play.google.com/store/apps/details?id=";
    configs.bundleIdentifier = "com.bottlerange.game";
    configs.productName = "Bottle Range";
    configs.RateOurGame();
    EXPECT_EQ(shell.lastOpened(),
              "https://play.google.com/store/apps/details?id=com.bottlerange.game");
    configs.ShareOurGame();
    EXPECT_EQ(shell.lastShared(),
              "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ "
              "https://play.google.com/store/apps/details?id=com.bottlerange.game");
    configs.ShowMoreGames();  // no promotion component in this run: nothing is opened
    EXPECT_EQ(shell.lastOpened(),
              "https://play.google.com/store/apps/details?id=com.bottlerange.game");
}

}  // namespace
