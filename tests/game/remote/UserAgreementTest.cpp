// The user agreement page: the tick boxes only show and hide their marks; continuing as a guest
// records the acceptance and hands over to the welcome bonus.

#include "game/remote/UserAgreement.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "game/remote/ORVENConfigs.h"

namespace {

using game::ORVENConfigs;
using game::UserAgreement;

// Runs the user agreement page next to a real ORVENConfigs component and follows its buttons into
// that component. Taps on the boxes stay on the page and change the marks, while the guest button
// and the links have effects outside it, seen in the preferences, the bonus popup and the shell.
// The page is never handed the configs object, so it has to reach it by itself, and configs must
// exist in the world before a button is pressed.
struct AgreementPage : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    ORVENConfigs& configs = world.createObject("ORVENConfigs").addComponent<ORVENConfigs>();
    engine::GameObject& page = world.createObject("UserAgreementPage");
    engine::GameObject& ppTick = world.createObject("PPTick", &page);
    engine::GameObject& uaTick = world.createObject("UATick", &page);
    UserAgreement& agreement = page.addComponent<UserAgreement>();

    void SetUp() override {
        // The marks are wired here, before each test body, since the tap handlers switch these two
        // objects on and off.
        agreement.PPTick = &ppTick;
        agreement.UATick = &uaTick;
    }
};

TEST_F(AgreementPage, EachTapOnABoxFlipsItsMarkAlone) {
    // A mark is active from its creation, so the first tap hides it, the second shows it and the
    // third hides it again. The other mark is checked on every pass to catch a handler that
    // switches both.
    const bool afterTaps[] = {false, true, false};  // shown at first
    for (bool shown : afterTaps) {
        agreement.Checkbox_PP();
        EXPECT_EQ(ppTick.activeSelf(), shown);
        EXPECT_TRUE(uaTick.activeSelf());
    }
    agreement.Checkbox_UA();
    EXPECT_FALSE(uaTick.activeSelf());
}

TEST_F(AgreementPage, ContinuingStoresTheAcceptanceAndOffersTheWelcomeBonus) {
    engine::GameObject& bonus = world.createObject("welcomeBonusPopup");
    bonus.setActive(false);
    // The popup is assigned to configs, not to the page, because the page only passes control on.
    // No bonus has been marked as taken in these preferences, so the popup is the expected
    // outcome.
    configs.welcomeBonusPopup = &bonus;
    agreement.Checkbox_PP();  // unticked boxes do not stop it
    agreement.GuestBtnClicked();
    EXPECT_EQ(prefs.getString(ORVENConfigs::useragreement), "true");
    EXPECT_TRUE(bonus.activeSelf());
    EXPECT_FALSE(page.activeSelf());
}

TEST_F(AgreementPage, TheLinksOpenThePolicyPagesAndThePageStays) {
    configs.privacyPolicyAddress = "https://bottlerange.example/p/privacy-policy.html";
    configs.licenceAgreementAddress =
        "https://bottlerange.example/p/end-user-license-agreement.html";
    agreement.PPClicked();
    EXPECT_EQ(shell.lastOpened(), configs.privacyPolicyAddress);
    agreement.AgreementClicked();
    EXPECT_EQ(shell.lastOpened(), configs.licenceAgreementAddress);
    // Following a link is not an answer, so the page must still be there for the player to
    // continue.
    EXPECT_TRUE(page.activeSelf());
}

}  // namespace
