// The consent gate: the facade starts only after the player answered the consent question.

#include "game/rewards/AdsController.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/game/rewards/FakeAds.h"

namespace {

// Exercises the consent gate in front of the ads service. InitializeAds either opens the popup and
// waits, or starts the service at once when an answer is already recorded; ConsentDeclined records
// the answer, starts the service and closes the popup. The recorded consent has three states,
// namely no answer, yes and no, and a fresh fixture begins with no answer.
struct Gate : testing::Test {
    engine::World world;
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::GameObject& popup = world.createObject("GDPRPopup");
    game::AdsController& gate = world.createObject("Ads").addComponent<game::AdsController>();

    Gate() {
        popup.setActive(false);
        gate.GDPRPopup = &popup;
    }
};

TEST_F(Gate, WithoutConsentThePopupAsksAndNothingStarts) {
    gate.InitializeAds();
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_FALSE(ads.initialized);

    gate.ConsentDeclined();  // an answer either way is an answer
    EXPECT_EQ(ads.consent, false);
    EXPECT_TRUE(ads.initialized);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(Gate, ARecordedAnswerStartsTheFacadeAtOnce) {
    ads.consent = true;
    // Opened by hand first, so that the check below proves the gate closes the popup and does not
    // merely leave it closed.
    popup.setActive(true);
    gate.InitializeAds();
    EXPECT_TRUE(ads.initialized);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(game::AdsController::instance.get(), &gate);
}

TEST_F(Gate, TheTestButtonAsksForAnInterstitialWithNothingToCall) {
    gate.InterstitialBtnClicked();
    ASSERT_EQ(ads.interstitials.size(), 1u);
    // The recorded entry is the callback to run after the interstitial, and an empty one tests as
    // false.
    EXPECT_FALSE(ads.interstitials[0]);
}

}  // namespace
