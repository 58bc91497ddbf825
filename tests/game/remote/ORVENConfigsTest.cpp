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
#include "engine/input/Input.h"
#include "engine/net/Net.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/remote/ORVENMoreGames.h"
#include "tests/game/rewards/FakeAds.h"
#include "tests/support/Words.h"

namespace {

using game::ORVENConfigs;
using Page = ORVENConfigs::Pagetype;

// Each test gets its own world, with in-memory preferences, a shell that records what it is asked
// to open, and a network limited to local use. The configs component comes last because the
// services it may look up have to be installed by then. Tests set its public fields directly
// instead of loading a document.
struct PageActions : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    // The provider hands back the engine interface. The downcast is valid because the object made
    // on the next line is a FakeAds, and it lets tests read the list of interstitials shown.
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    engine::Net& net = engine::Net::install(world, engine::NetMode::LocalOnly);
    engine::Input& input = engine::Input::install(world);
    engine::Tweens& tweens = engine::Tweens::install(world);
    engine::TextStore& words = test_support::installGameWords(world);
    ORVENConfigs& configs = world.createObject("Configs").addComponent<ORVENConfigs>();

    // The switches a configuration document would set for the level complete page.
    void levelCompleteAds(int frequency, float entry3 = 1.0f) {
        // Three settings decide together: the overall switch, the page's own entry (index 3 is
        // level complete) and the frequency. Passing 0 for entry3 shuts the page off whatever the
        // other two say.
        configs.showAds = 1;
        configs.adsInPageType = {0, 0, 0, entry3, 0, 0};
        configs.adsFrequencyInLvls = frequency;
    }
    // Runs whole frames, so it can overshoot the requested time by up to a frame. Tests therefore
    // check a little before and a little after a deadline, never exactly on it.
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            world.step(1.0f / 60.0f);
    }
    // Which of the level complete pages for `levels`, in order, showed an interstitial.
    std::string interstitialsFor(const std::vector<int>& levels) {
        std::string shown;
        for (int level : levels) {
            // The list is compared with its length before the call, so interstitials from earlier
            // levels or cases do not need clearing.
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
    // With frequency 3 the third and sixth completions show one. In the second row level 1 counts
    // one, level 9 counts two and shows anyway, level 2 makes three and shows, and level 3 makes
    // four and does not. Frequency 0 turns the counting rule off and leaves only the level 9 rule,
    // while 1 and -1 show one every time.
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
        // The count lasts between calls. Without this reset the eight completions of the first row
        // would carry over, and level 1 of the second row would be the ninth, a multiple of 3, and
        // show an interstitial that row does not expect.
        configs.levelCompleteCount = 0;
        levelCompleteAds(c.frequency, c.entry3);
        EXPECT_EQ(interstitialsFor(c.levels), c.shown);
    }
}

TEST_F(PageActions, OtherPagesShowAnInterstitialOnlyWhenTheirEntryIsOne) {
    configs.showAds = 1;
    // Entry 3 is 0 because level complete follows the frequency rule and has its own test above.
    // The other five entries are 1 and serve the five pages in the loop.
    configs.adsInPageType = {1, 1, 1, 0, 1, 1};
    for (Page page :
         {Page::menu, Page::levelselection, Page::upgrade, Page::levelfail, Page::pause}) {
        // Clearing before each page makes the expected size exactly one, so a page that showed two
        // would fail as well as one that showed none.
        ads.interstitials.clear();
        configs.RunActions(page, 0, 0);
        EXPECT_EQ(ads.interstitials.size(), 1u) << static_cast<int>(page);
    }
    ads.interstitials.clear();
    // The list and the switch are unchanged here, so these two page types stay quiet because they
    // have no entry of their own, not because adverts are off.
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
    // Level 3 is listed for rating only and level 7 for both, so the two lists are seen to work
    // independently of each other.
    configs.RateData = {3, 7};
    configs.ShareData = {7};

    configs.RunActions(Page::levelcomplete, 3, 0);
    // The checks at about 0.9 and 1.1 seconds bracket the one second delay without relying on the
    // exact frame on which it ends.
    advance(0.9f);
    EXPECT_FALSE(rate.activeSelf());
    advance(0.2f);
    EXPECT_TRUE(rate.activeSelf());
    EXPECT_FALSE(share.activeSelf());

    // The popup is hidden by hand, as nothing else in the test closes it. Level 7 is in both
    // lists, so when nothing opens after the fail page, the page type is the reason and not the
    // level.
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
    // The cover has to survive another page first. This ties the hiding to the menu page rather
    // than to any call of RunActions.
    configs.RunActions(Page::levelselection, 0, 0);
    EXPECT_TRUE(cover.activeSelf());
    configs.RunActions(Page::menu, 0, 0);
    EXPECT_FALSE(cover.activeSelf());
}

TEST_F(PageActions, RateAndShareHandTheStoreAddressToTheSystem) {
    configs.storePageAddress = "https://play.google.com/store/apps/details?id=";
    configs.bundleIdentifier = "com.bottlerange.game";
    // The name is set, yet the shared text expected below does not contain it: the message is
    // fixed wording followed by the same store address that the rate button opens.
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

TEST_F(PageActions, TheMenuAdvertShowsOnceARunWhenOnlineAndItsCloseButtonComesLater) {
    engine::GameObject& popup = world.createObject("menuAdPopup");
    engine::GameObject& close = world.createObject("menuAd_CloseBtn");
    popup.setActive(false);
    close.setActive(false);
    // The button starts at a fifth of its size, so the later check for scale 1 proves that it was
    // scaled up as it appeared.
    close.transform().setLocalScale(glm::vec3(0.2f));
    configs.menuAdPopup = &popup;
    configs.menuAd_CloseBtn = &close;
    configs.showMenuAd = 1;
    configs.menuAdDelay = 0.5f;

    bool online = false;
    // The probe captures the flag by reference, so setting it below changes the connection without
    // installing a new probe.
    net.setReachabilityProbe([&online] { return online; });
    configs.RunActions(Page::menu, 0, 0);  // offline: not even scheduled
    advance(1.0f);
    EXPECT_FALSE(popup.activeSelf());

    online = true;
    configs.RunActions(Page::menu, 0, 0);
    // The delay is half a second: 0.4 seconds after the page the popup is still hidden, and at
    // about 0.6 it is up. The offline call above must not have left a timer that would open it
    // sooner.
    advance(0.4f);
    EXPECT_FALSE(popup.activeSelf());
    advance(0.2f);
    EXPECT_TRUE(popup.activeSelf());
    // The flag is static, so it belongs to the run and not to this configs object. The end of the
    // test relies on a second menu page showing no advert.
    EXPECT_TRUE(ORVENConfigs::isMenuAdShown);
    EXPECT_FALSE(close.activeSelf());
    // The button's exact delay is left open. It has to be hidden when the popup opens and be at
    // full size no more than about 3.5 seconds later.
    advance(3.5f);
    EXPECT_TRUE(close.activeSelf());
    EXPECT_NEAR(close.transform().localScale().x, 1.0f, 1e-3f);

    configs.MenuAdImageLink = "https://example.org/game";
    // Following the advert also closes it, so the player does not come back from the browser to
    // the same popup.
    configs.MenuAdClicked();
    EXPECT_EQ(shell.lastOpened(), "https://example.org/game");
    EXPECT_FALSE(popup.activeSelf());
    configs.RunActions(Page::menu, 0, 0);  // a second menu page in the run: no advert
    advance(1.0f);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(PageActions, TheBackKeyShowsTheExitPopupThatFitsTheConnection) {
    engine::GameObject& offline = world.createObject("ExitPageObj");
    engine::GameObject& online = world.createObject("ExitWithInternetObj");
    for (engine::GameObject* o : {&offline, &online})
        o->setActive(false);
    configs.ExitPageObj = &offline;
    configs.ExitWithInternetObj = &online;
    for (bool reachable : {false, true}) {
        net.setReachabilityProbe([reachable] { return reachable; });
        // The key is pressed for one frame and released for the next, so the second pass begins
        // with a released key and its press counts as a new one.
        input.feedKey("Escape", true);
        world.step(1.0f / 60.0f);
        input.feedKey("Escape", false);
        world.step(1.0f / 60.0f);
        EXPECT_EQ((reachable ? online : offline).activeSelf(), true);
        EXPECT_EQ((reachable ? offline : online).activeSelf(), false);
        // Both popups are hidden again, or the offline one opened in the first pass would still be
        // up when the second expects only the online one.
        offline.setActive(false);
        online.setActive(false);
    }
}

TEST_F(PageActions, AfterTheAgreementTheWelcomeBonusOnlyWhileNotTaken) {
    engine::GameObject& bonus = world.createObject("welcomeBonusPopup");
    bonus.setActive(false);
    configs.welcomeBonusPopup = &bonus;
    configs.ShowWelcomeBonusPopup();
    EXPECT_TRUE(bonus.activeSelf());
    bonus.setActive(false);
    // The stored value is the string "true", not an integer or a flag. With no value under this
    // key the bonus still counts as not taken, which is the case checked above.
    prefs.setString(ORVENConfigs::welcomeBonus, "true");
    configs.ShowWelcomeBonusPopup();  // taken: the next scene instead
    EXPECT_FALSE(bonus.activeSelf());
}

TEST_F(PageActions, PolicyPagesOpenTheirAddressesAndRefuseOthers) {
    configs.privacyPolicyAddress = "https://bottlerange.example/p/privacy-policy.html";
    configs.licenceAgreementAddress =
        "https://bottlerange.example/p/end-user-license-agreement.html";
    configs.PrivacyPolicy();
    EXPECT_EQ(shell.lastOpened(), configs.privacyPolicyAddress);
    configs.TermsOfService();
    EXPECT_EQ(shell.lastOpened(), configs.licenceAgreementAddress);
    // A document's address may be anything: only web addresses reach the system.
    for (const std::string& bad : {std::string("file:///etc/passwd"), std::string("https://a\nb"),
                                   "https://x.org/" + std::string(2000, 'a')}) {
        configs.MenuAdImageLink = bad;
        configs.MenuAdClicked();
        EXPECT_EQ(shell.lastOpened(), configs.licenceAgreementAddress);
    }
}

TEST_F(PageActions, PagesShowAndHideThePromotionIconAndTheLevelEndAdvert) {
    // Nothing here hands this component to configs, which has to find it in the world by itself.
    // The test for rate and share relies on the opposite case, where no such component exists.
    engine::GameObject& promo = world.createObject("ORVENMoreGames");
    auto& moreGames = promo.addComponent<game::ORVENMoreGames>();
    std::vector<engine::GameObject*> icons;
    for (int i = 0; i < 4; ++i) {
        icons.push_back(&world.createObject("Icon", &promo));
        icons.back()->setActive(false);
        moreGames.moreGamesIcon.emplace_back(icons.back());
    }
    engine::GameObject& lcAd = world.createObject("lcAdObj", &promo);
    lcAd.setActive(false);
    moreGames.lcAdObj = &lcAd;
    // Counts the icons in view, because which of the four is picked is random and only their
    // number can be predicted.
    const auto shown = [&] {
        int n = 0;
        for (engine::GameObject* icon : icons)
            n += icon->activeSelf() ? 1 : 0;
        return n;
    };

    configs.RunActions(Page::menu, 0, 0);  // showlcad 0: no icon
    EXPECT_EQ(shown(), 0);
    moreGames.showLcAd = 1;
    configs.RunActions(Page::menu, 0, 0);
    EXPECT_EQ(shown(), 1);
    // randNum is the index of the picked icon in moreGamesIcon, so the one in view must be that
    // one and not merely some icon.
    EXPECT_TRUE(icons[static_cast<std::size_t>(moreGames.randNum)]->activeSelf());
    configs.showAds = 1;
    // Every entry is 1 and adverts are on, so the play area's silence cannot come from the
    // settings.
    configs.adsInPageType = {1, 1, 1, 1, 1, 1};
    configs.RunActions(Page::playarea, 0, 0);  // hides it, and no interstitial whatever the list
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(ads.interstitials.empty());

    // showLcAd is still 1 from above, so on the fail page it is the connection that holds the
    // advert back.
    net.setReachabilityProbe([] { return false; });
    configs.RunActions(Page::levelfail, 1, 0);
    EXPECT_FALSE(lcAd.activeSelf());  // offline
    net.setReachabilityProbe([] { return true; });
    configs.RunActions(Page::levelcomplete, 1, 0);
    EXPECT_TRUE(lcAd.activeSelf());
}

}  // namespace
