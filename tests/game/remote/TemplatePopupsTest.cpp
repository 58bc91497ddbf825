// The update, rate and share popups once shown: what their buttons hand to the system and when
// each popup closes.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/RatePopup.h"
#include "game/remote/SharePopup.h"
#include "game/remote/UpdateGamePopup.h"
#include "tests/support/TraceEvents.h"
#include "tests/support/Words.h"

namespace {

// Presses the popups' button handlers directly and reads the result from a recording shell, which
// keeps the opened address and shared text for the tests to compare. The fixture builds a fresh
// world for each test, with an in-memory store, the words and the configuration filled in before a
// popup is added. Time moves only through advance(), so the delayed closings are checked just
// before and just after their two seconds, while the update popup and the close buttons are
// checked with no step at all.
constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.bottlerange.game";

struct TemplatePopups : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    game::ORVENConfigs& configs = world.createObject("Configs").addComponent<game::ORVENConfigs>();

    TemplatePopups() {
        test_support::installGameWords(world);
        // The popups' link is this address followed by the bundle identifier, and the two together
        // must give kStorePage.
        configs.storePageAddress = "https://play.google.com/store/apps/details?id=";
        configs.bundleIdentifier = "com.bottlerange.game";
        configs.productName = "Bottle Range";
    }
    // Steps in sixtieths of a second, and rounding in the float sum can add a frame. The checks
    // therefore stay a tenth of a second away from the moment they test.
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            world.step(1.0f / 60.0f);
    }
};

TEST_F(TemplatePopups,
       TheRateButtonPressedTwiceOpensTheStoreTwiceAndClosesTwoSecondsAfterTheFirst) {
    test_support::TraceEvents requests("shell");
    engine::GameObject& popup = world.createObject("RatePopup");
    auto& rate = popup.addComponent<game::RatePopup>();
    rate.RateBtnClicked();
    advance(1.0f);
    rate.RateBtnClicked();
    const auto opened = requests.take();
    ASSERT_EQ(opened.size(), 2u);
    for (const auto& e : opened)
        EXPECT_EQ(e.text("address"), kStorePage);
    // The presses came at 0 s and 1 s. At 1.9 s the popup is still open and at 2.1 s it is closed.
    // Had the second press restarted the wait, it would stay open until 3 s.
    advance(0.9f);
    EXPECT_TRUE(popup.activeSelf());
    advance(0.2f);
    EXPECT_FALSE(popup.activeSelf());  // 2 s after the first press
}

TEST_F(TemplatePopups, ShareHandsOverTheMessageAndClosesTwoSecondsLater) {
    engine::GameObject& popup = world.createObject("SharePopup");
    auto& share = popup.addComponent<game::SharePopup>();
    share.ShareBtnClicked();
    EXPECT_EQ(shell.lastShared(),
              std::string("Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ ") +
                  kStorePage);
    advance(1.9f);
    EXPECT_TRUE(popup.activeSelf());
    advance(0.2f);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(TemplatePopups, CloseButtonsCloseAtOnceAndOpenNothing) {
    engine::GameObject& ratePopup = world.createObject("RatePopup");
    engine::GameObject& sharePopup = world.createObject("SharePopup");
    engine::GameObject& updatePopup = world.createObject("updateGamePopup");
    ratePopup.addComponent<game::RatePopup>().Rate_CloseBtnClicked();
    sharePopup.addComponent<game::SharePopup>().Close_ShareBtnClicked();
    updatePopup.addComponent<game::UpdateGamePopup>().CloseBtnClicked();
    EXPECT_FALSE(ratePopup.activeSelf());
    EXPECT_FALSE(sharePopup.activeSelf());
    EXPECT_FALSE(updatePopup.activeSelf());
    EXPECT_TRUE(shell.lastOpened().empty());
    EXPECT_TRUE(shell.lastShared().empty());
}

TEST_F(TemplatePopups, UpdateOpensTheGamesStorePageAndCloses) {
    engine::GameObject& popup = world.createObject("updateGamePopup");
    popup.addComponent<game::UpdateGamePopup>().OkayBtnClicked();
    EXPECT_EQ(shell.lastOpened(), kStorePage);
    EXPECT_FALSE(popup.activeSelf());
}

}  // namespace
