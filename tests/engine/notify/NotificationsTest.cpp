// The record of pending reminders outlives the run that wrote it, so a later run withdraws them
// and an opening can name one; and on a desktop with a user session they become real timers.

#include "engine/notify/Notifications.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/notify/SystemdNotifications.h"
#include "engine/notify/detail/PendingRecord.h"
#include "engine/prefs/MemoryPrefs.h"

namespace {

using std::chrono::hours;

TEST(PendingRecord, ReadsBackWhatItWroteAndDropsDamagedLines) {
    const std::vector<engine::PendingNotification> written = {
        {"a-1", engine::Instant(engine::Ticks(123)), "tabs\tand\nlines\\ too"},
        {"a-2", engine::Instant(engine::Ticks(-5)), ""},
    };
    int dropped = 0;
    const auto read = engine::notify_detail::readRecord(
        engine::notify_detail::writeRecord(written) + "garbage\nb-1\tx\ty\n\t1\tz\nc\t1\tbad\\q\n",
        dropped);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(dropped, 4);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i].id, written[i].id);
        EXPECT_EQ(read[i].due, written[i].due);
        EXPECT_EQ(read[i].data, written[i].data);
    }
}

TEST(Notifications, ALaterRunOnTheSameStoreFindsAndCancelsWhatAnEarlierOneSent) {
    engine::World world;
    world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::Clock::install(world, engine::ClockSource::Test);
    auto first = std::make_unique<engine::RecordingNotifications>(world);
    first->send({"T", "hello", hours(6), "", "", "hello"});
    first.reset();  // the run ends; the record is written
    engine::RecordingNotifications second(world);
    ASSERT_EQ(second.pending().size(), 1u);
    EXPECT_EQ(second.pending()[0].due, engine::Clock::find(world)->now() + hours(6));
    second.initialise(true);
    second.flush();
    EXPECT_EQ(
        world.services().get<engine::Prefs>().getString(engine::Notifications::kPendingKey, "x"),
        "");
}

std::string command(const std::string& cmd) {
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

TEST(SystemdNotifications, RemindersAreUserTimersUntilCancelled) {
    if (!engine::SystemdNotifications::available()) {
        GTEST_SKIP() << "no user service manager here";
    }
    engine::World world;
    world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    const std::string prefix = "bottle-range-test-reminder-";
    // The delivery would only show a notification; this one is withdrawn long before it is due.
    engine::SystemdNotifications service(world, {prefix, {"true"}, {}});
    service.send({"Bottle Range", "test", hours(6), "", "", "test"});
    const std::string unit = prefix + service.pending().at(0).id + ".timer";
    service.flush();
    // The timer is set up by a helper; cancelling waits for it, so look only after a wait.
    for (int i = 0;
         i < 50 &&
         command("systemctl --user list-timers --all --no-legend").find(unit) == std::string::npos;
         ++i) {
        command("sleep 0.1");
    }
    EXPECT_NE(command("systemctl --user list-timers --all --no-legend").find(unit),
              std::string::npos);
    service.initialise(true);
    command("sleep 1");
    EXPECT_EQ(command("systemctl --user list-timers --all --no-legend").find(unit),
              std::string::npos);
}

}  // namespace
