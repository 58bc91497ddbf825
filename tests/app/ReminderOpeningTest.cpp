// Opening the game from a reminder, across runs on one store: the id the desktop hands back
// names a reminder the game recorded, opens once, and an id the game never sent opens nothing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/notify/Notifications.h"
#include "engine/notify/detail/PendingRecord.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

class ReminderOpening : public testing::Test {
protected:
    int run(const std::string& script, Args extra = {}) {
        Args args{"--script", dir.write("script.txt", script), "--prefs", dir.file("prefs.sqlite")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out;
        err.str("");
        return app::runMain(args, out, err);
    }
    std::vector<engine::PendingNotification> recorded() {
        const auto prefs = engine::SqlitePrefs::open(dir.file("prefs.sqlite"));
        int dropped = 0;
        return engine::notify_detail::readRecord(
            prefs->getString(engine::Notifications::kPendingKey, ""), dropped);
    }

    test_support::TempDir dir;
    std::ostringstream err;
};

constexpr const char* kRewarded = "Your daily coins are waiting. Come and collect them!";

TEST_F(ReminderOpening, TheRecordedIdOpensOnceAndAMadeUpOneNever) {
    ASSERT_EQ(run("start Splash\nwait 0.2\nfocus lost\nexpect notifications 101\n"), 0)
        << err.str();
    const auto pending = recorded();
    ASSERT_EQ(pending.size(), 101u);
    EXPECT_EQ(pending[0].data, kRewarded);

    // Opened from the 6-hour reminder: its text is shown, and starting cancels the rest.
    const std::string shows =
        std::string("start Splash\nwait 0.2\nexpect text openText ") + kRewarded + "\n";
    ASSERT_EQ(run(shows, {"--from-notification", pending[0].id}), 0) << err.str();
    EXPECT_TRUE(recorded().empty());

    // The same id again, or one never sent, opens nothing.
    for (const std::string& id : {pending[0].id, std::string("0000000000000000-1")}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(
            run("start Splash\nwait 0.2\nexpect text openText \"\"\n", {"--from-notification", id}),
            0)
            << err.str();
    }
}

}  // namespace
