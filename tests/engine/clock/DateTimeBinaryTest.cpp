// Stored date-times must read back as the instants they were written for, whatever version of
// the game wrote them. The expected numbers below were worked out by hand: days since
// 0001-01-01 (719,162 of them to 1970-01-01) times 864,000,000,000 ticks, plus the hours, and
// bit 63 for a local date-time (the stored number is that sum minus 2^63).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "engine/clock/DateTimeBinary.h"
#include "engine/clock/LocalTime.h"
#include "tests/support/TimeZone.h"

namespace {

using engine::Instant;
using engine::Ticks;
namespace datetime = engine::datetime;

Instant utc(int y, int mo, int d, int h, int mi) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year(y), month(static_cast<unsigned>(mo)),
                                        std::chrono::day(static_cast<unsigned>(d))};
    return Instant(duration_cast<Ticks>(day.time_since_epoch() + hours(h) + minutes(mi)));
}

struct KnownValue {
    const char* what;
    std::int64_t stored;
    Instant instant;
    int localHour;  // on the wall clock of Central Europe
    int localDay;
};

TEST(DateTimeBinary, KnownLocalValuesDecodeToTheirInstantsAndBack) {
    const test_support::TimeZone zone(test_support::kCentralEurope);
    const KnownValue cases[] = {
        // 2027-03-01 20:00 CET = 19:00 UTC: day 740,040 since 0001-01-01.
        {"winter evening", -8583976792854775808LL, utc(2027, 3, 1, 19, 0), 20, 1},
        // The evening before summer time begins: 2027-03-27 20:00 CET = 19:00 UTC.
        {"before the change", -8583954328854775808LL, utc(2027, 3, 27, 19, 0), 20, 27},
        // The evening after: 2027-03-28 20:00 CEST = 18:00 UTC, only 23 hours later.
        {"after the change", -8583953500854775808LL, utc(2027, 3, 28, 18, 0), 20, 28},
        // 1970-01-01 00:00 UTC, the Unix epoch: 621,355,968,000,000,000 ticks.
        {"epoch", 621355968000000000LL - std::numeric_limits<std::int64_t>::max() - 1,
         utc(1970, 1, 1, 0, 0), 1, 1},
    };
    for (const KnownValue& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = datetime::fromBinary(c.stored);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.instant);
        EXPECT_EQ(datetime::toLocalBinary(c.instant), c.stored);
        const engine::LocalDateTime local = engine::toLocal(*decoded);
        EXPECT_EQ(local.hour, c.localHour);
        EXPECT_EQ(local.day, c.localDay);
        EXPECT_EQ(local.minute, 0);
    }
    // Across the night the clocks went forward, the two evenings are 23 h apart, not 24.
    EXPECT_EQ(*datetime::fromBinary(-8583953500854775808LL) -
                  *datetime::fromBinary(-8583954328854775808LL),
              std::chrono::hours(23));
}

TEST(DateTimeBinary, TheSameStoredValueReadsInTheZoneTheDeviceIsInNow) {
    const std::int64_t stored = -8583976792854775808LL;  // 19:00 UTC
    const test_support::TimeZone tokyo("JST-9");
    EXPECT_EQ(engine::toLocal(*datetime::fromBinary(stored)).hour, 4);  // next morning
    EXPECT_EQ(engine::toLocal(*datetime::fromBinary(stored)).day, 2);
}

TEST(DateTimeBinary, SubSecondTicksAndTheEdgesOfTheCalendarSurviveTheRoundTrip) {
    const Instant cases[] = {
        utc(2026, 12, 24, 16, 59) + Ticks(1234567),
        utc(1, 1, 1, 0, 0),
        // Local midnight of year 1 east of Greenwich is still in year 0 in UTC: it is written
        // wrapped round to the top of the tick range.
        utc(1, 1, 1, 0, 0) - std::chrono::hours(2),
        Instant(Ticks(datetime::kMaxTicks - datetime::kUnixEpochTicks)),
    };
    for (const Instant& i : cases) {
        SCOPED_TRACE(i.time_since_epoch().count());
        EXPECT_EQ(datetime::fromBinary(datetime::toLocalBinary(i)), i);
    }
    // 0001-01-01 02:00 in UTC+4 was written as 22:00 UTC the day before: 2^62 - 2 h of ticks.
    EXPECT_EQ(datetime::toLocalBinary(utc(1, 1, 1, 0, 0) - std::chrono::hours(2)),
              static_cast<std::int64_t>(0xC000000000000000ULL - 72'000'000'000ULL));
}

TEST(DateTimeBinary, ValuesOfOtherKindsOrOutsideTheCalendarAreRefused) {
    // A UTC date-time (bit 62) is read as it is.
    EXPECT_EQ(datetime::fromBinary(639395244000000000LL | (std::int64_t{1} << 62)),
              utc(2027, 3, 1, 19, 0));
    const std::int64_t refused[] = {
        639395244000000000LL,  // no kind
        -1,                    // both kind bits, all ticks
        std::numeric_limits<std::int64_t>::min() + 3155378976000000000LL,  // 10000-01-01
    };
    for (const std::int64_t v : refused) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(datetime::fromBinary(v).has_value());
    }
}

TEST(DateTimeBinary, TextIsPlainDecimal) {
    EXPECT_EQ(datetime::parseText("-8583976792854775808"), -8583976792854775807LL - 1);
    EXPECT_EQ(datetime::toText(-8583976792854775807LL - 1), "-8583976792854775808");
    for (const char* bad : {"", " 1", "1 ", "+1", "12a", "99999999999999999999", "1.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(datetime::parseText(bad).has_value());
    }
}

}  // namespace
