// The record of pending reminders outlives the run that wrote it, so a later run withdraws them
// and an opening can name one; and on a desktop with a user session they become real timers.

#include "engine/notify/Notifications.h"

#include <sys/stat.h>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/notify/SystemdNotifications.h"
#include "engine/notify/detail/PendingRecord.h"
#include "engine/prefs/MemoryPrefs.h"
#include "tests/support/TempDir.h"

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

// With stand-ins for systemd-run and systemctl that write down how they were called.
TEST(SystemdNotifications, EachReminderIsOneTimerAndACancelStopsExactlyOurs) {
    test_support::TempDir dir;
    const std::string log = dir.file("calls");
    // Each call is one line in one write, so calls that run side by side do not interleave.
    const std::string fake =
        "#!/bin/sh\nline=$(basename \"$0\"); for a in \"$@\"; do line=\"$line [$a]\"; done; "
        "printf '%s\\n' \"$line\" >> '" +
        log + "'\n";
    for (const char* tool : {"systemd-run", "systemctl"})
        ASSERT_EQ(chmod(dir.write(tool, fake).c_str(), 0755), 0);
    dir.write("bus", "");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    setenv("PATH", (dir.file("") + ":" + oldPath).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.file("").c_str(), 1);
    EXPECT_TRUE(engine::SystemdNotifications::available());
    std::vector<std::string> ids;
    {
        engine::World world;
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
        engine::SystemdNotifications service(
            world, {"game-reminder-", {"/opt/game", "--deliver-notification"}, {"--prefs", "/p"}});
        service.send({"Bottle Range", "Come back; it's $(late)", hours(6), "", "", "x"});
        service.send({"Bottle Range", "Again", hours(2376), "", "", "y"});
        for (const auto& p : service.pending())
            ids.push_back(p.id);
        service.initialise(true);
    }
    setenv("PATH", oldPath.c_str(), 1);
    if (oldRuntime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(ids.size(), 2u);

    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    ASSERT_EQ(calls.size(), 3u);
    const struct {
        std::size_t call;
        std::string has;
    } expected[] = {
        {0, "systemd-run [--user]"},
        {0, "[--unit=game-reminder-" + ids[0] + "] [--on-active=21600s]"},
        {0, "[--] [/opt/game] [--deliver-notification] [" + ids[0] +
                "] [Bottle Range] [Come back; it's $(late)] [--prefs] [/p]"},
        {1, "[--unit=game-reminder-" + ids[1] + "] [--on-active=8553600s]"},
        {2, "systemctl [--user] [--quiet] [stop] [--] [game-reminder-" + ids[0] +
                ".timer] [game-reminder-" + ids[0] + ".service] [game-reminder-" + ids[1] +
                ".timer] [game-reminder-" + ids[1] + ".service]"},
    };
    // The two schedules run side by side, so either may have written first.
    if (calls[0].find(ids[0] + "]") == std::string::npos) std::swap(calls[0], calls[1]);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.has);
        EXPECT_NE(calls[e.call].find(e.has), std::string::npos) << calls[e.call];
    }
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
