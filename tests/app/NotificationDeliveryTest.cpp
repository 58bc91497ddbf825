// The delivery mode a reminder's timer runs hands the title and the text to notify-send as
// single arguments, and a reminder closed without a click opens nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "tests/support/TempDir.h"

namespace {

TEST(NotificationDelivery, ShowsTheReminderAndEndsWhenItIsClosedWithoutAClick) {
    test_support::TempDir dir;
    // A stand-in for the desktop's notify-send: writes its arguments one a line, prints no
    // action (the player closed the reminder).
    const std::string fake = dir.write("notify-send",
                                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                       "> \"$(dirname \"$0\")/args\"\n");
    ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.file("") + ":" + oldPath).c_str(), 1);
    std::ostringstream out, err;
    const int status = app::runMain(
        {"--deliver-notification", "ab-1", "Bottle Range", "Come back; $(rm -rf ~) stays text"},
        out, err);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(status, 0) << err.str();
    std::ifstream args(dir.file("args"));
    std::stringstream seen;
    seen << args.rdbuf();
    EXPECT_EQ(seen.str(),
              "--app-name=Bottle Range\n--action=default=Open\n--wait\n--\nBottle Range\n"
              "Come back; $(rm -rf ~) stays text\n");
}

}  // namespace
