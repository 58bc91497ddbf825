// The daily bonus of the shipped level selection, on a clock the tests move: which day each
// visit offers, what collecting pays, and what a damaged store or a clock set back does.

#include "game/rewards/DailyBonusController.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/app/Toasts.h"
#include "engine/clock/DateTimeBinary.h"
#include "engine/clock/LocalTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Scenes.h"
#include "tests/support/Assets.h"
#include "tests/support/TimeZone.h"

namespace {

using game::DailyBonusController;
using std::chrono::hours;
using std::chrono::minutes;

// Plays the daily bonus in the real level selection scene, with the clock moved by hand and the
// preferences held in memory. A visit loads the scene, lets the panel open and reads which day is
// offered; collecting pays from this table, where day n is at index n - 1, and confirming the
// popup counts the day. What links one visit to the next is a few stored keys: the time counted
// from, whether the bonus was taken, the day reached and the number of confirmed days. Tests
// either build that state through earlier visits or write the keys directly.
constexpr int kRewards[] = {100, 150, 200, 250, 300, 400, 500};  // as authored

class DailyBonus : public testing::Test {
protected:
    DailyBonus() {
        // Component types are registered before any scene is loaded, since the scene's objects are
        // built from them.
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>(),
                                     .clock = engine::ClockSource::Test});
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        (void)scenes->loadBuildList();
        at("2027-03-01T20:00");
    }

    engine::Prefs& prefs() { return world.services().get<engine::Prefs>(); }
    engine::Clock& clock() { return *engine::Clock::find(world); }
    // The text must be a valid date and time, as the parse result is used without a check. It is
    // read as local time in the zone set by the fixture.
    void at(const char* local) { clock().set(*engine::parseDateTime(local)); }

    // Opens the level selection and waits until its panel would have opened.
    DailyBonusController& visit() {
        EXPECT_TRUE(scenes->loadNow(game::scenes::kLevelSelection));
        step(1.0f);
        // The handle is static and refers to the controller of the scene just loaded. Each visit
        // loads the scene again, so callers take the new reference and stop using the old one.
        DailyBonusController* bonus = DailyBonusController::myScript.get();
        EXPECT_NE(bonus, nullptr);
        return *bonus;
    }
    void step(float seconds) {
        for (int i = 0; i < engine::framesFor(seconds); ++i)
            world.step(engine::kScriptFrameTime);
    }
    // The day whose collect button is offered on an open panel (1-based), 0 when none is.
    static int offered(const DailyBonusController& b) {
        const engine::GameObject* panel = b.DailyBonusObj.get();
        // A closed panel can still be an active object that has merely been scaled down to
        // nothing, so the scale is checked as well. Half size separates open from shut without
        // depending on the exact end of the animation.
        if (panel == nullptr || !panel->activeInHierarchy() ||
            panel->transform().localScale().x < 0.5f) {
            return 0;
        }
        for (std::size_t i = 0; i < b.BtnCollect.size(); ++i)
            if (b.BtnCollect[i]->gameObject().activeSelf()) return static_cast<int>(i) + 1;
        return 0;
    }
    // Collects and confirms the collected popup when it comes.
    void collect(DailyBonusController& b) {
        b.CollecctBonus();
        step(0.5f);
        // The popup needs a moment to appear, and past the seventh day it does not come at all.
        // Confirming is therefore conditional, and it is the confirmation that raises
        // dailyrewarddays, not the collecting.
        if (engine::GameObject* popup = b.dailyrewardCollecteddPopup.get();
            popup != nullptr && popup->activeSelf()) {
            b.DailyRewardColectd_OkaybtnClicked();
        }
    }
    int coins() { return prefs().getInt("coins", 0); }
    void forget() {
        // With these keys gone the next visit counts as the very first one and offers day 1 again,
        // so stories can share one store.
        for (const char* key :
             {"LastDayTimeA", "BonusTakenB", "PreviousBonusCC", "coins", "dailyrewarddays"})
            prefs().deleteKey(key);
    }

    // Declared before world, so the zone is constructed first and destroyed last, and the world
    // does not outlive it.
    const test_support::TimeZone zone{test_support::kCentralEurope};
    engine::World world;
    engine::SceneManager* scenes = nullptr;
};

TEST_F(DailyBonus, TheFirstVisitOffersDayOneAndCollectingPaysItOnce) {
    DailyBonusController& b = visit();
    ASSERT_EQ(offered(b), 1);
    // The first visit already writes its state, before anything is collected: day 1 reached and
    // not taken.
    EXPECT_EQ(prefs().getString("BonusTakenB"), "false");
    EXPECT_EQ(prefs().getInt("PreviousBonusCC"), 1);

    b.CollecctBonus();
    b.CollecctBonus();  // a second press before the popup is up pays nothing more
    EXPECT_EQ(coins(), kRewards[0]);
    EXPECT_EQ(prefs().getString("BonusTakenB"), "true");
    EXPECT_EQ(prefs().getString("LastDayTimeA"),
              engine::datetime::toText(engine::datetime::toLocalBinary(clock().now())));
    EXPECT_EQ(engine::Toasts::find(world)->current(),
              "Congratulations you Got Daily Reward of 100 Coins!");
    step(0.5f);
    EXPECT_TRUE(b.dailyrewardCollecteddPopup->activeSelf());
    EXPECT_FALSE(b.oldRewardPopup->activeSelf());
    EXPECT_EQ(b.DayBonusImage[0]->sprite, b.BonusTakenSprite);
    b.DailyRewardColectd_OkaybtnClicked();
    EXPECT_EQ(prefs().getInt("dailyrewarddays"), 1);
    EXPECT_FALSE(b.DailyBonusObj->activeSelf());

    // The clock has not moved since the collection, so the second visit must keep the panel shut
    // and say why in the log.
    const engine::log::Capture log;
    EXPECT_EQ(offered(visit()), 0);
    EXPECT_TRUE(log.contains("Bonus Already Taken"));
    EXPECT_EQ(coins(), kRewards[0]);
}

// One visit after each move of the clock; what it offers, and whether the player collects.
struct Visit {
    const char* note;
    // Counted from the visit before, not from the start of the story, and negative when the clock
    // is set back.
    engine::Ticks advance;  // before the visit
    int offers;             // day offered, 0 for a panel that stays shut
    bool collects;
};

struct Story {
    const char* name;
    const char* start;  // local time of the first visit, which offers day 1
    bool collectFirst;
    std::vector<Visit> visits;
};

TEST_F(DailyBonus, VisitsOverTheDays) {
    // The 24 hours run from the stored time, and exactly 24 are enough. In the third story day 2
    // is first offered 25 hours after the start and counting begins again there: 1 hour later it
    // is still day 2, and 1 + 23 = 24 hours later it is day 3, although day 2 was not collected.
    // In the fourth, 24 hours back and 25 forward is 1 hour after collecting, so 23 more are
    // needed.
    const Story stories[] = {
        {"a day is 24 hours, not a date",
         "2027-03-01T20:00",
         true,
         {{"next morning", hours(14), 0, false},
          {"24 h and a minute after", hours(10) + minutes(1), 2, true}}},
        {"closed without collecting, the day waits",
         "2027-03-01T20:00",
         false,
         {{"an hour later", hours(1), 1, false}, {"the same day", hours(2), 1, true}}},
        {"a missed day advances once per 24 hours, however often one looks",
         "2027-03-01T20:00",
         true,
         {{"a day later, not collected", hours(25), 2, false},
          {"an hour after that", hours(1), 2, false},
          {"the day after", hours(23), 3, false},
          {"and again", hours(24), 4, true}}},
        {"a clock set back gains nothing",
         "2027-03-01T20:00",
         true,
         {{"a day back", -hours(24), 0, false},
          {"forward to an hour after collecting", hours(25), 0, false},
          {"24 h after collecting", hours(23), 2, true}}},
        {"the night the clocks go forward still takes 24 hours",
         "2027-03-27T20:00",
         true,
         {{"20:00 next evening is 23 h on", hours(23), 0, false}, {"21:00", hours(1), 2, true}}},
    };
    for (const Story& s : stories) {
        SCOPED_TRACE(s.name);
        forget();
        at(s.start);
        DailyBonusController* b = &visit();
        ASSERT_EQ(offered(*b), 1);
        if (s.collectFirst) collect(*b);
        for (const Visit& v : s.visits) {
            SCOPED_TRACE(v.note);
            clock().advance(v.advance);
            b = &visit();
            EXPECT_EQ(offered(*b), v.offers);
            if (v.collects) {
                const int before = coins();
                collect(*b);
                // A visit marked as collecting must offer a day, because offers of 0 would index
                // before the table. The difference is compared since coins add up over a story.
                EXPECT_EQ(coins() - before, kRewards[v.offers - 1]);
            }
        }
    }
}

TEST_F(DailyBonus, TheSeventhDayCountsAndDaysBeyondItStayOnTheLastSlot) {
    // One hour more than a day, so the next day is due. With day 6 taken and six days confirmed,
    // this visit offers the seventh.
    const auto dayBefore = clock().now() - hours(25);
    prefs().setString("LastDayTimeA",
                      engine::datetime::toText(engine::datetime::toLocalBinary(dayBefore)));
    prefs().setString("BonusTakenB", "true");
    prefs().setInt("PreviousBonusCC", 6);
    prefs().setInt("dailyrewarddays", 6);

    DailyBonusController* b = &visit();
    ASSERT_EQ(offered(*b), 7);
    collect(*b);
    EXPECT_EQ(coins(), kRewards[6]);
    EXPECT_EQ(prefs().getInt("dailyrewarddays"), 7);

    // Seven confirmed collections: the bonus is done.
    clock().advance(hours(25));
    EXPECT_EQ(offered(visit()), 0);

    // A player who let days go by is still short of seven: the last slot pays, the panel just
    // closes and nothing is counted.
    prefs().setInt("dailyrewarddays", 5);
    b = &visit();
    ASSERT_EQ(offered(*b), 7);
    EXPECT_EQ(prefs().getInt("PreviousBonusCC"), 8);
    b->CollecctBonus();
    step(0.5f);
    // No popup to confirm, so the count stays at 5. The coins are paid all the same: two
    // collections from the last slot make 1000.
    EXPECT_FALSE(b->dailyrewardCollecteddPopup->activeSelf());
    EXPECT_LT(b->DailyBonusObj->transform().localScale().x, 0.01f);
    EXPECT_EQ(coins(), 2 * kRewards[6]);
    EXPECT_EQ(prefs().getInt("dailyrewarddays"), 5);
}

TEST_F(DailyBonus, ADamagedDateCountsFromNowAndPaysNothing) {
    // The four values take the same path: the stored date is refused with a warning and replaced
    // by the present time, and no day is offered on that visit.
    for (const char* damaged : {"not a date", "", "639395244000000000", "-1"}) {
        SCOPED_TRACE(damaged);
        forget();
        prefs().setString("LastDayTimeA", damaged);
        prefs().setString("BonusTakenB", "true");
        prefs().setInt("PreviousBonusCC", 3);
        const engine::log::Capture log;
        EXPECT_EQ(offered(visit()), 0);
        EXPECT_TRUE(log.contains("counting from now", engine::log::Level::Warning));
        // The stored date equals the clock even after the frames run by the visit, because
        // stepping the world does not move the test clock.
        EXPECT_EQ(engine::datetime::fromBinary(
                      *engine::datetime::parseText(prefs().getString("LastDayTimeA"))),
                  clock().now());
        clock().advance(hours(24));
        // The day reached survives the damage: 3 was stored as taken, so a full 24 hours after the
        // repair day 4 is offered.
        EXPECT_EQ(offered(visit()), 4);
        EXPECT_EQ(coins(), 0);
    }
}

TEST_F(DailyBonus, TodaysSlotShowsItsRewardPastOnesTheirTicksAndTomorrowItsBanner) {
    const auto dayBefore = clock().now() - hours(25);
    prefs().setString("LastDayTimeA",
                      engine::datetime::toText(engine::datetime::toLocalBinary(dayBefore)));
    prefs().setString("BonusTakenB", "true");
    prefs().setInt("PreviousBonusCC", 2);
    const DailyBonusController& b = visit();
    ASSERT_EQ(offered(b), 3);
    for (std::size_t i = 0; i < b.TomorrowBanner.size(); ++i) {
        SCOPED_TRACE(i);
        // Day 2 is taken and day 3 is today, at index 2. Ticks therefore belong to indices 0 and
        // 1, tomorrow's banner to index 3 alone, and every slot shows its amount whatever its
        // state.
        EXPECT_EQ(b.TomorrowBanner[i]->activeSelf(), i == 3);
        EXPECT_EQ(b.TickMark[i]->activeSelf(), i < 2);
        EXPECT_EQ(b.Text_Bonus[i]->text, std::to_string(kRewards[i]));
    }
}

}  // namespace
