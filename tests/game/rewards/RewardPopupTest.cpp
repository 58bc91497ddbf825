// The social rewards popup: each row opens its page and pays its coins once for ever, rows paid
// earlier are gone when it shows, one of the bottom buttons pulses, and no lost save lets a row
// pay twice.

#include "game/rewards/RewardPopup.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/state/MotionChoice.h"
#include "tests/game/rewards/WriteJournal.h"
#include "tests/support/TraceEvents.h"

namespace {

using game::RewardPopup;
using rewards_test::JournalPrefs;

// Builds the popup in code over a journalling store, presses its rows by name and compares coins,
// paid flags, opened pages and visible buttons. kRows is the shared table: a row's index picks its
// button, its label and its entry in SocialAmounts, so the three must keep one order. A test first
// builds a SocialPopup, changes its fields if needed, and only then calls show(), because labels,
// hidden rows and the pulse are all settled on showing. The lost-save test feeds the writes
// journalled by one popup into later ones as their starting store.
constexpr int kStartCoins = 50;

struct Row {
    const char* name;
    std::string_view flag;
    int amount;
    const char* link;
};
// The four amounts differ, so a row that paid by the wrong index would show up as a wrong coin
// total.
const std::array<Row, 4> kRows{{
    {"FbLike", RewardPopup::isFbLiked, 100, "https://social.example/like"},
    {"Subscribe", RewardPopup::isSubscribed, 200, "https://social.example/channel"},
    {"Instagram", RewardPopup::isInstagramFollowed, 300, "https://social.example/insta"},
    {"Twitter", RewardPopup::isTwitterFollowed, 400, "https://social.example/twitter"},
}};

// The popup as authored: four rows with their amount labels, hidden until the test shows it.
struct SocialPopup {
    // Members are initialised in this order. The world has to come first because the store, shell,
    // tweens and objects below are all made from it.
    engine::World world;
    JournalPrefs& prefs;
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    engine::Tweens& tweens = engine::Tweens::install(world);
    engine::GameObject& popup = world.createObject("RewardsPopup");
    engine::GameObject& freeCoins = world.createObject("FreeCoinsPage");
    std::array<engine::GameObject*, 4> buttons{};
    std::array<engine::Text*, 4> labels{};
    RewardPopup* rewards = nullptr;

    // The cast holds because the object handed to provide() on the next line is a JournalPrefs.
    // Without an argument the store holds only the 50 starting coins.
    explicit SocialPopup(std::vector<JournalPrefs::Write> before = {{"coins", kStartCoins}})
        : prefs(static_cast<JournalPrefs&>(world.services().provide<engine::Prefs>(
              std::make_unique<JournalPrefs>(std::move(before))))) {
        // The popup is hidden before the component is added, so the links, buttons and amounts
        // below are in place by the time show() runs.
        popup.setActive(false);
        freeCoins.setActive(false);
        rewards = &popup.addComponent<RewardPopup>();
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            buttons[i] = &world.createObject(kRows[i].name, &popup);
            labels[i] = &world.createObject("Amount", buttons[i]).addComponent<engine::Text>();
            rewards->SocialAmounts.push_back(kRows[i].amount);
        }
        rewards->FBPageLink = kRows[0].link;
        rewards->YoutubeChannelLink = kRows[1].link;
        rewards->InstaPageLink = kRows[2].link;
        rewards->twitterPageLink = kRows[3].link;
        rewards->fbLikeBtn = buttons[0];
        rewards->subscribeBtn = buttons[1];
        rewards->instagramBtn = buttons[2];
        rewards->twitterBtn = buttons[3];
        rewards->FbLikeText = labels[0];
        rewards->SubscribeText = labels[1];
        rewards->instagramText = labels[2];
        rewards->twitterText = labels[3];
        rewards->freeCoinsPage = &freeCoins;
    }

    int coins() const { return prefs.getInt("coins"); }
    void show() { popup.setActive(true); }
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            world.step(1.0f / 60.0f);
    }
};

TEST(RewardPopup, EachRowOpensItsPagePaysOnceAndLosesItsButton) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        SocialPopup s;
        s.show();
        test_support::TraceEvents opened("shell");
        // For FbLike the total must end at 50 + 100 = 150. Paying for both taps would give 250,
        // and the trace would hold two opened pages.
        s.rewards->OnButtonClicked(row.name);
        // Two taps that land in the same frame.
        s.rewards->OnButtonClicked(row.name);
        EXPECT_EQ(s.coins(), kStartCoins + row.amount);
        EXPECT_EQ(s.prefs.getString(row.flag), "true");
        EXPECT_EQ(opened.take().size(), 1u) << "the page opens once";
        EXPECT_EQ(s.shell.lastOpened(), row.link);
        // Only the pressed row may change: the other three keep their buttons and have no flag in
        // the store.
        for (std::size_t j = 0; j < kRows.size(); ++j) {
            EXPECT_EQ(s.buttons[j]->activeSelf(), j != i) << kRows[j].name;
            if (j != i) {
                EXPECT_FALSE(s.prefs.hasKey(kRows[j].flag));
            }
        }
        EXPECT_TRUE(s.popup.activeSelf());
    }
}

TEST(RewardPopup, ShowingLabelsTheAmountsAndHidesTheRowsAlreadyPaid) {
    // The flag is written as a literal key, as an earlier run would have left it, so a changed key
    // name would bring the paid row back and fail here.
    SocialPopup s({{"coins", kStartCoins}, {"isSubscribed", std::string("true")}});
    s.show();
    const char* shown[] = {"100", "200", "300", "400"};
    // The label of the paid row is filled in too, although its button is hidden.
    for (std::size_t i = 0; i < kRows.size(); ++i)
        EXPECT_EQ(s.labels[i]->text, shown[i]);
    EXPECT_FALSE(s.buttons[1]->activeSelf());
    EXPECT_TRUE(s.buttons[0]->activeSelf());

    s.rewards->OnButtonClicked("Subscribe");  // a press that reached the hidden button
    EXPECT_EQ(s.coins(), kStartCoins);
    for (const char* name : {"FbLike", "Instagram", "Twitter"})
        s.rewards->OnButtonClicked(name);
    // The three unpaid rows bring 50 to 850. The 200 of the Subscribe row is missing because its
    // flag was already stored.
    EXPECT_EQ(s.coins(), kStartCoins + 100 + 300 + 400);
}

TEST(RewardPopup, CloseClosesAndOtherNamesDoNothing) {
    SocialPopup s;
    s.show();
    // Names are matched exactly: "fblike" differs from a row only in case, and "Close" is just the
    // start of "CloseBtn".
    for (const char* name : {"", "fblike", "Close", "FreeCoins"})
        s.rewards->OnButtonClicked(name);
    EXPECT_TRUE(s.popup.activeSelf());
    EXPECT_EQ(s.coins(), kStartCoins);
    EXPECT_FALSE(s.prefs.hasKey("isFBLiked"));
    EXPECT_EQ(s.shell.lastOpened(), "");

    s.rewards->FreeCoinsBtnClicked();
    EXPECT_TRUE(s.freeCoins.activeSelf());
    s.rewards->OnButtonClicked("CloseBtn");
    EXPECT_FALSE(s.popup.activeSelf());
}

// Wherever the saves stopped during a payment, the next start never pays that row again.
TEST(RewardPopup, NoLostSaveLetsTheNextStartPayARowTwice) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // Declared outside the block below, so the stores outlive the first popup and its world is
        // gone before the next one starts.
        std::vector<std::vector<JournalPrefs::Write>> laterStores;
        {
            SocialPopup first;
            first.show();
            first.rewards->OnButtonClicked(row.name);
            // At least two writes are needed for a stop to fall between the flag and the coins.
            ASSERT_GE(first.prefs.writeCount(), 2u);
            // The bound is inclusive: two writes give three stores, with none, one or both of them
            // saved.
            for (std::size_t saved = 0; saved <= first.prefs.writeCount(); ++saved)
                laterStores.push_back(first.prefs.keptAfter(saved));
        }
        for (std::size_t saved = 0; saved < laterStores.size(); ++saved) {
            SCOPED_TRACE(saved);
            SocialPopup next(laterStores[saved]);
            next.show();
            next.rewards->OnButtonClicked(row.name);
            // An upper bound, because a stop after the flag alone loses the reward and that is
            // accepted. For FbLike, coins saved before the flag would leave 150 and no flag, and
            // the next press would reach 250, which is 200 over the start. The flag therefore has
            // to be written first.
            EXPECT_LE(next.coins() - kStartCoins, row.amount);
        }
    }
}

TEST(RewardPopup, ARowWithoutAnAmountPaysNothingAndStaysOffered) {
    SocialPopup s;
    // Two amounts remain, for FbLike and Subscribe. Twitter is at index 3, past the end, so the
    // press must log an error and leave the row unpaid.
    s.rewards->SocialAmounts.resize(2);
    s.show();
    // Capturing starts after show(), so the error found below comes from the press.
    engine::log::Capture log;
    s.rewards->OnButtonClicked("Twitter");
    EXPECT_EQ(s.coins(), kStartCoins);
    EXPECT_FALSE(s.prefs.hasKey(RewardPopup::isTwitterFollowed));
    EXPECT_TRUE(s.buttons[3]->activeSelf());
    EXPECT_TRUE(log.contains("Twitter", engine::log::Level::Error)) << log.text();
    EXPECT_EQ(s.labels[3]->text, "");
}

TEST(RewardPopup, OneBottomButtonPulsesASecondAfterShowingUntilThePopupCloses) {
    struct Case {
        int bottomButtons;
        bool reduced;
        bool pulses;
    };
    // One button and four buttons pulse. An empty list has nothing to pick, and reduced motion
    // turns the pulse off even with four.
    const Case cases[] = {{1, false, true}, {4, false, true}, {0, false, false}, {4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottomButtons << " reduced " << c.reduced);
        // The choice is set outside the world, so each case sets it again before building its
        // popup.
        game::MotionChoice::setForRun(c.reduced);
        SocialPopup s;
        for (int i = 0; i < c.bottomButtons; ++i)
            s.rewards->AllBottomBtns.emplace_back(s.buttons[static_cast<std::size_t>(i)]);
        s.show();
        s.advance(0.9f);
        EXPECT_EQ(s.rewards->pulsing(), nullptr);
        s.advance(0.2f);
        engine::GameObject* pulsing = s.rewards->pulsing();
        ASSERT_EQ(pulsing != nullptr, c.pulses);
        if (!pulsing) continue;
        // With one button the pick is certain. With four it is left open, so the checks below
        // follow whatever pulsing() returned.
        if (c.bottomButtons == 1) {
            EXPECT_EQ(pulsing, s.buttons[0]);
        }
        s.advance(0.1f);
        EXPECT_GT(pulsing->transform().localScale().x, 1.0f);
        EXPECT_EQ(s.tweens.count(*pulsing, engine::TweenKind::Scale), 1);

        // Closing has to end the tween and also put the scale back to exactly 1, or the button
        // would come back at the size it had in mid-pulse.
        s.popup.setActive(false);
        EXPECT_EQ(s.tweens.count(*pulsing, engine::TweenKind::Scale), 0);
        EXPECT_EQ(pulsing->transform().localScale(), glm::vec3(1.0f));
        s.show();  // shown again: a new pick, and only one button pulses
        s.advance(1.1f);
        // The new pick may be another button, so the tweens of all four are summed. A total of 1
        // also shows that the first pulse did not survive the closing.
        int running = 0;
        for (engine::GameObject* b : s.buttons)
            running += s.tweens.count(*b, engine::TweenKind::Scale);
        EXPECT_EQ(running, 1);
    }
}

}  // namespace
