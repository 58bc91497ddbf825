// The welcome bonus: offered once after the user agreement, paid once by its OK button, and never
// paid twice whatever the store failed to save.

#include "game/rewards/WelcomeBonus.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/MotionChoice.h"
#include "tests/game/rewards/WriteJournal.h"
#include "tests/support/Words.h"

namespace {

using game::ORVENConfigs;
using game::WelcomeBonus;
using rewards_test::JournalPrefs;

// Plays the first screen in code: the configuration object decides whether to offer the popup,
// TakeBounusBtn() swaps the offer for the claimed view, and OkaybtnClicked() pays and moves on to
// the loading page. A later start is a second FirstScreen built from the writes the first one
// journalled, which carries the paid flag and the coins across. The lost-save test cuts that
// journal after every possible write. The last test builds its own smaller world, because the
// growing of the claimed view needs neither store nor configuration.
constexpr int kStartCoins = 120;
constexpr int kBonus = 500;

// One start of the first screen: the configuration object, its loading page and the popup with
// its two views, on a store that held `before`.
struct FirstScreen {
    engine::World world;
    // Placed before the configuration object because members are initialised in this order: the
    // store must be in the world by the time ORVENConfigs is added.
    JournalPrefs& prefs;
    engine::Toasts& toasts = engine::Toasts::install(world);
    ORVENConfigs& configs = world.createObject("ORVENConfigs").addComponent<ORVENConfigs>();
    engine::GameObject& loadingPage = world.createObject("loadingPage");
    engine::GameObject& popup = world.createObject("welcomeBonusPopup");
    engine::GameObject& offer = world.createObject("bonusPopup", &popup);
    engine::GameObject& amount = world.createObject("bonusAmountText", &offer);
    engine::GameObject& claimed = world.createObject("bonusClaimedPopup", &popup);
    WelcomeBonus* bonus = nullptr;

    explicit FirstScreen(std::vector<JournalPrefs::Write> before)
        : prefs(static_cast<JournalPrefs&>(world.services().provide<engine::Prefs>(
              std::make_unique<JournalPrefs>(std::move(before))))) {
        test_support::installGameWords(world);
        configs.WelcomeBonus = kBonus;
        configs.loadingPage = &loadingPage;
        configs.welcomeBonusPopup = &popup;
        loadingPage.setActive(false);
        popup.setActive(false);
        claimed.setActive(false);
        // Flat in x and y but with z at 1, so growing to full size ends at (1, 1, 1).
        claimed.transform().setLocalScale({0.0f, 0.0f, 1.0f});
        amount.addComponent<engine::Text>();
        bonus = &popup.addComponent<WelcomeBonus>();
        bonus->bonusPopup = &offer;
        bonus->bonusClaimedPopup = &claimed;
        bonus->bonusAmountText = amount.getComponent<engine::Text>();
    }

    // The player continues past the agreement and takes whatever is offered.
    void continueAndTake() {
        configs.ShowWelcomeBonusPopup();
        // On a store whose bonus is marked as paid the popup stays hidden, and there are no
        // buttons for the player to press.
        if (!popup.activeSelf()) return;
        bonus->TakeBounusBtn();
        bonus->OkaybtnClicked();
    }
    int coins() const { return prefs.getInt("coins"); }
};

// Coins but no bonus flag, which is what makes the offer appear.
std::vector<JournalPrefs::Write> freshInstall() {
    return {{"coins", kStartCoins}};
}

TEST(WelcomeBonus, TakingItPaysShowsTheLoadingPageAndIsNotOfferedAgain) {
    // Kept outside the block so that the first screen and its world are destroyed before the next
    // start is built from it.
    std::vector<JournalPrefs::Write> kept;
    {
        FirstScreen first(freshInstall());
        first.configs.ShowWelcomeBonusPopup();
        ASSERT_TRUE(first.popup.activeSelf());
        EXPECT_EQ(first.amount.getComponent<engine::Text>()->text, "500");

        // Taking swaps the views but leaves the coins at 120. The 500 arrive with OK, for a total
        // of 620.
        first.bonus->TakeBounusBtn();
        EXPECT_FALSE(first.offer.activeSelf());
        EXPECT_TRUE(first.claimed.activeSelf());
        EXPECT_EQ(first.coins(), kStartCoins) << "taking only shows the claimed view";

        first.bonus->OkaybtnClicked();
        EXPECT_EQ(first.coins(), kStartCoins + kBonus);
        EXPECT_EQ(first.prefs.getString(ORVENConfigs::welcomeBonus), "true");
        EXPECT_FALSE(first.popup.activeSelf());
        EXPECT_TRUE(first.loadingPage.activeSelf());
        EXPECT_EQ(first.toasts.current(), "500Coins added Successfully.");
        // Asks for all the writes, as after a run in which no save was lost.
        kept = first.prefs.keptAfter(first.prefs.writeCount());
    }
    FirstScreen next(kept);
    next.configs.ShowWelcomeBonusPopup();
    EXPECT_FALSE(next.popup.activeSelf());
    EXPECT_EQ(next.coins(), kStartCoins + kBonus);
}

TEST(WelcomeBonus, ASecondPressOfOkPaysNothingMore) {
    FirstScreen first(freshInstall());
    first.continueAndTake();
    // Replaces the message of the first payment, so a toast from the second press would be
    // noticed. The total has to stay at 620 and not reach 1120.
    first.toasts.show("");
    first.bonus->OkaybtnClicked();
    EXPECT_EQ(first.coins(), kStartCoins + kBonus);
    EXPECT_EQ(first.toasts.current(), "") << "nothing paid, nothing told";
}

// Wherever the saves stopped during the payment, the next start never pays the bonus again.
TEST(WelcomeBonus, NoLostSaveLetsTheNextStartPayItTwice) {
    std::vector<std::vector<JournalPrefs::Write>> laterStores;
    {
        FirstScreen first(freshInstall());
        first.continueAndTake();
        // With fewer than two writes there would be no point between the flag and the coins at
        // which to stop.
        ASSERT_GE(first.prefs.writeCount(), 2u);
        for (std::size_t saved = 0; saved <= first.prefs.writeCount(); ++saved)
            laterStores.push_back(first.prefs.keptAfter(saved));
    }
    for (std::size_t saved = 0; saved < laterStores.size(); ++saved) {
        SCOPED_TRACE(saved);
        FirstScreen next(laterStores[saved]);
        next.continueAndTake();
        // With nothing saved the bonus is offered again and the total is 620. With only the flag
        // saved it is lost and the total stays at 120, which is allowed. Coins saved without the
        // flag would lead to 1120, or 1000 over the start, so the flag has to be written first.
        EXPECT_LE(next.coins() - kStartCoins, kBonus);
    }
}

TEST(WelcomeBonus, TheClaimedViewSpringsToFullSizeOrAppearsWholeWithReducedMotion) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        game::MotionChoice::setForRun(reduced);
        // A new world for each pass, so the claimed view starts flat again and nothing of the
        // first spring is left.
        engine::World world;
        engine::Tweens::install(world);
        engine::GameObject& popup = world.createObject("welcomeBonusPopup");
        engine::GameObject& offer = world.createObject("bonusPopup", &popup);
        engine::GameObject& claimed = world.createObject("bonusClaimedPopup", &popup);
        claimed.setActive(false);
        claimed.transform().setLocalScale({0.0f, 0.0f, 1.0f});
        auto& bonus = popup.addComponent<WelcomeBonus>();
        bonus.bonusPopup = &offer;
        bonus.bonusClaimedPopup = &claimed;

        bonus.TakeBounusBtn();
        if (!reduced) {
            // After 0.05 s the view must be strictly between flat and full. Forty more frames add
            // about 0.67 s, by which time the spring has to have settled.
            world.step(0.05f);
            EXPECT_GT(claimed.transform().localScale().x, 0.0f);
            EXPECT_LT(claimed.transform().localScale().x, 1.0f) << "still growing";
            for (int frame = 0; frame < 40; ++frame)
                world.step(1.0f / 60.0f);
        }
        // With reduced motion no step has run, so the press itself must have set the full size.
        // The comparison is exact, so the spring also has to end on 1 and not merely close to it.
        EXPECT_EQ(claimed.transform().localScale(), glm::vec3(1.0f, 1.0f, 1.0f));
    }
}

}  // namespace
