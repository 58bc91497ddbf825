// The reminders of a focus loss, their cancel, and what an opening from one grants.

#include "game/remote/OrvenNotifications.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/app/Toasts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/notify/Notifications.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/script/Script.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"
#include "tests/support/Words.h"

namespace {

using game::OrvenNotifications;
using std::chrono::hours;

// The position matters: opening the game from the first text is what earns coins, and the others
// earn none.
const std::vector<std::string> kTexts = {"Collect your coins!", "Bottles are waiting.",
                                         "New level!"};

// Sets up the game's services on a test clock with preferences in memory. The component is not
// made here but by make, so a test can first record reminders and an opening for it to find when
// it starts. Losing focus then sends the reminders, gaining it withdraws them, and
// NotificationCallback pays for an opening.
class Reminders : public testing::Test {
protected:
    Reminders() {
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>(),
                                     .clock = engine::ClockSource::Test});
        test_support::installGameWords(world);
    }
    // Looked up on every call because some tests install a new service partway through, and a
    // stored reference would go on naming the old one.
    engine::Notifications& service() { return *engine::Notifications::find(world); }
    OrvenNotifications& make(std::vector<std::string> texts) {
        engine::GameObject& o = world.createObject("OrvenNotifications");
        engine::GameObject& label = world.createObject("openText");
        auto& n = o.addComponent<OrvenNotifications>();
        // The fields are filled before the step below, since that first frame is when the
        // component starts and uses them. Each call adds another component to the same world.
        n.notifString = std::move(texts);
        n.productName = "Bottle Range";
        n.openText = &label.addComponent<engine::Text>();
        world.step(engine::kScriptFrameTime);
        return n;
    }
    int coins() { return world.services().get<engine::Prefs>().getInt("coins", 0); }

    engine::World world;
};

TEST_F(Reminders, AFocusLossAsksFor101AndAGainWithdrawsThem) {
    make(kTexts);
    world.setFocus(false);
    const auto& sent = service().sent();
    ASSERT_EQ(sent.size(), 101u);
    EXPECT_EQ(sent[0].delay, hours(6));
    EXPECT_EQ(sent[1].delay, hours(12));
    // After the 6 and 12 hour reminders come 99 daily ones: index 2 is due after 24 hours, index 3
    // after 48, and index 100 after 99 days, or 2376 hours. With the first two that makes 101.
    for (std::size_t i = 2; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].delay, hours(24 * static_cast<int>(i - 1)));
    EXPECT_EQ(sent.back().delay, hours(2376));
    // The first loss of a run repeats the first text; every one carries its text as data.
    EXPECT_EQ(sent[0].text, kTexts[0]);
    EXPECT_EQ(sent[1].text, kTexts[0]);
    for (const auto& n : sent) {
        EXPECT_EQ(n.title, "Bottle Range");
        EXPECT_EQ(n.data, n.text);
        EXPECT_EQ(n.smallIcon, "smallicon");
        EXPECT_EQ(n.largeIcon, "largeicon");
    }
    // A further frame must neither send the reminders again nor drop them.
    world.step(engine::kScriptFrameTime);
    EXPECT_EQ(service().pending().size(), 101u);

    world.setFocus(true);
    EXPECT_TRUE(service().sent().empty());
    EXPECT_TRUE(service().pending().empty());
}

TEST_F(Reminders, TheLastDailyTextLeadsTheNextFocusLoss) {
    OrvenNotifications& n = make(kTexts);
    world.setFocus(false);
    // Copied and not referenced, because regaining focus empties the list this text lives in.
    const std::string lastDaily = service().sent().back().text;
    // randString is the index of the text picked last, and it is kept between focus losses. That
    // is how the last daily text comes to lead the next batch.
    EXPECT_EQ(kTexts[static_cast<std::size_t>(n.randString)], lastDaily);
    world.setFocus(true);
    world.setFocus(false);
    EXPECT_EQ(service().sent()[0].text, lastDaily);
    EXPECT_EQ(service().sent()[1].text, lastDaily);
}

TEST_F(Reminders, OneTextGivesOneHundredAndOneOfIt) {
    // With one text every pick has to be index 0. A picker that insisted on a text different from
    // the last would have nothing to choose from.
    make({"Only this."});
    world.setFocus(false);
    ASSERT_EQ(service().sent().size(), 101u);
    for (const auto& s : service().sent())
        EXPECT_EQ(s.text, "Only this.");
}

TEST_F(Reminders, AnOpeningFromTheFirstTextPaysOnceHoweverOftenItIsAsked) {
    // A reminder recorded by an earlier run, then this run opened from it.
    service().send({"Bottle Range", kTexts[0], hours(6), "smallicon", "largeicon", kTexts[0]});
    service().send({"Bottle Range", kTexts[1], hours(12), "smallicon", "largeicon", kTexts[1]});
    // The ids are taken before the component exists, because its start cancels whatever is
    // pending.
    const std::vector<engine::PendingNotification> pending = service().pending();
    // The opening has to be recorded before make, as the component looks at it when it starts.
    // This reminder carries the first text, the one that pays.
    service().openedWith(pending[0].id);

    OrvenNotifications& n = make(kTexts);
    EXPECT_EQ(n.openText->text, kTexts[0]);
    EXPECT_TRUE(service().pending().empty());  // starting cancels the rest
    // Asked twice, the reward must still be 500 and not 1000.
    n.NotificationCallback();
    n.NotificationCallback();
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(engine::Toasts::find(world)->current(), "Earned coins from notification::");
}

TEST_F(Reminders, OtherOpeningsPayNothing) {
    struct Case {
        const char* what;
        int opened;  // which recorded reminder opened the game; -1 none
        const char* id;
    } cases[] = {
        {"opened normally", -1, nullptr},
        {"opened from another text", 1, nullptr},
        {"an id never sent", -1, "0123456789abcdef-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run's service on the same store.
        engine::Notifications& s = engine::Notifications::install(
            world, std::make_unique<engine::RecordingNotifications>(world));
        // The paying reminder is recorded in each case, so a balance of zero comes from how the
        // game was opened and not from there being nothing to pay for.
        s.send({"Bottle Range", kTexts[0], hours(6), "", "", kTexts[0]});
        s.send({"Bottle Range", kTexts[1], hours(12), "", "", kTexts[1]});
        if (c.opened >= 0) s.openedWith(s.pending()[static_cast<std::size_t>(c.opened)].id);
        if (c.id != nullptr) s.openedWith(c.id);
        make(kTexts).NotificationCallback();
        EXPECT_EQ(coins(), 0);
    }
}

TEST_F(Reminders, AReminderPaysInWhateverLanguageItWasSent) {
    // These are keys into the text store, not texts to show. The component gets the keys, while
    // the reminders carry the translated words.
    const std::vector<std::string> words = {"Reminder1ID", "Reminder2ID"};
    engine::TextStore& store = *engine::TextStore::find(world);
    struct Case {
        const char* what;
        std::size_t opened;  // which of the two reminders opened the game
        int coins;
    } cases[] = {
        {"the rewarded one", 0, 500},
        {"another one", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case pays 500 into the same preferences, which the second would otherwise
        // still find.
        world.services().get<engine::Prefs>().setInt("coins", 0);
        // Sent while the game spoke German...
        store.setCurrentLanguage(engine::SupportedLanguages::German);
        engine::Notifications& s = engine::Notifications::install(
            world, std::make_unique<engine::RecordingNotifications>(world));
        for (const std::string& w : words) {
            const std::string text = store.text(w);
            s.send({"Bottle Range", text, hours(6), "", "", text});
        }
        // Makes sure the stored data really is not the English sentence. If both languages gave
        // the same text, the test would pass without proving anything.
        ASSERT_NE(s.pending()[0].data, "Your daily coins are waiting. Come and collect them!");
        // ...and opened after the player chose English.
        store.setCurrentLanguage(engine::SupportedLanguages::English);
        // The reminder holds German words while the game now speaks English, so comparing it with
        // the current language's text alone would not recognise it. The second case guards the
        // other side: a known reminder that is not the first still pays nothing.
        s.openedWith(s.pending()[c.opened].id);
        make(words).NotificationCallback();
        EXPECT_EQ(coins(), c.coins);
    }
}

}  // namespace
