// The wall clock follows the zone the device is set to, and the text forms scripts use.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/clock/Clock.h"
#include "engine/clock/LocalTime.h"
#include "engine/core/World.h"
#include "tests/support/TimeZone.h"

namespace {

using engine::Instant;
using engine::Ticks;
using std::chrono::hours;
using std::chrono::minutes;

TEST(LocalTime, ScriptDateTimesAreLocalUnlessMarkedUtc) {
    // Set before any parsing, because text without a Z is read in the zone in force: 20:00 at
    // +01:00 is the same instant as 19:00Z.
    const test_support::TimeZone zone(test_support::kCentralEurope);
    const auto winter = engine::parseDateTime("2027-03-01T20:00");
    const auto utc = engine::parseDateTime("2027-03-01T19:00Z");
    ASSERT_TRUE(winter && utc);
    EXPECT_EQ(*winter, *utc);
    EXPECT_EQ(engine::formatLocal(*winter), "2027-03-01T20:00:00+01:00");
    const auto summer = engine::parseDateTime("2027-07-01T20:00:30");
    ASSERT_TRUE(summer);
    EXPECT_EQ(engine::formatLocal(*summer), "2027-07-01T20:00:30+02:00");
    EXPECT_TRUE(engine::toLocal(*summer).daylightSaving);
    // In order: 29 February in a year that is not a leap year, a space in place of the T, hour 24,
    // text after the Z, a two-digit year, and nothing at all.
    for (const char* bad : {"2027-02-29T10:00", "2027-03-01 20:00", "2027-03-01T24:00",
                            "2027-03-01T20:00Zx", "27-03-01T20:00", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseDateTime(bad).has_value());
    }
}

TEST(LocalTime, TheHourSkippedInSpringReadsAsTheHourAfter) {
    const test_support::TimeZone zone(test_support::kCentralEurope);
    // 02:30 does not exist on 2027-03-28; whatever it names, it is after 01:59 and the wall
    // clock of that instant shows 03:xx summer time.
    const auto before = engine::parseDateTime("2027-03-28T01:59");
    // Read with the winter offset, 02:30 is 01:30 UTC, which the wall clock shows as 03:30. Read
    // with the summer offset it would be 00:30 UTC, shown as 01:30, and fail both checks. Only the
    // hour is pinned down.
    const auto gap = engine::parseDateTime("2027-03-28T02:30");
    ASSERT_TRUE(before && gap);
    EXPECT_GT(*gap, *before);
    EXPECT_EQ(engine::toLocal(*gap).hour, 3);
}

TEST(LocalTime, Spans) {
    struct Case {
        const char* text;
        Ticks span;
    } cases[] = {
        {"14h", hours(14)},
        {"25h", hours(25)},
        {"24h1m", hours(24) + minutes(1)},
        {"-1d", -hours(24)},
        {"90s", std::chrono::seconds(90)},
        {"1d2h3m4s", hours(26) + minutes(3) + std::chrono::seconds(4)},
    };
    // A day in a span is a fixed 24 hours, whatever the zone does, so "1d2h3m4s" starts from 24 +
    // 2 = 26 hours. A leading minus is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::parseSpan(c.text), c.span);
    }
    // Units must run from large to small without repeats, and a number needs its unit. The last
    // entry fits in 64 bits as a number, but multiplied out to ticks it does not.
    for (const char* bad : {"", "h", "14", "1h1d", "1h1h", "1x", "--1h", "99999999999999999d"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseSpan(bad).has_value());
    }
}

TEST(EngineClock, TheTestClockMovesOnlyWhenTold) {
    engine::World world;
    engine::Clock& clock = engine::Clock::install(world, engine::ClockSource::Test);
    const Instant start = *engine::parseDateTime("2027-03-01T19:00Z");
    clock.set(start);
    // Stepping the world by a second must leave the installed clock where it was set.
    world.step(1.0f);
    EXPECT_EQ(engine::Clock::nowIn(world), start);
    clock.advance(hours(14));
    clock.advance(-hours(1));
    EXPECT_EQ(clock.now(), start + hours(13));
}

TEST(EngineClock, WithoutAClockTheSystemsTimeIsUsed) {
    engine::World world;
    // Read before the call under test so it is a lower bound. The five seconds allow for a slow
    // machine.
    const Instant before = engine::Clock::systemNow();
    const Instant now = engine::Clock::nowIn(world);
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, std::chrono::seconds(5));
}

}  // namespace
