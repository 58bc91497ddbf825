#pragma once
// What the device's wall clock shows for an instant, and back, in the time zone the device is
// set to (the TZ variable, read again at every call, so a zone changed while the game runs is
// followed), plus the text forms scripts and logs use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock/Clock.h"

namespace engine {

struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    Ticks subSecond{0};          // below a second
    std::int32_t utcOffset = 0;  // seconds east of UTC in force at that instant
    bool daylightSaving = false;
};

LocalDateTime toLocal(Instant instant);

// The instant a wall-clock reading names in the current zone. A reading inside the hour that a
// change to summer time skips names the instant an hour later on the wall clock; one in the
// hour repeated at the change back names its first passage. Nothing for impossible dates.
std::optional<Instant> fromLocal(int year, int month, int day, int hour, int minute, int second);

// "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", on the local wall clock; a trailing "Z" makes it
// UTC instead.
std::optional<Instant> parseDateTime(std::string_view text);

// A span such as "14h", "25h", "1d", "24h1m", "90s" or "-1d": whole numbers of days (d), hours
// (h), minutes (m) and seconds (s), at least one, each unit at most once, largest first.
std::optional<Ticks> parseSpan(std::string_view text);

// "2027-03-01T20:00:00+01:00": the local reading with its offset, for logs.
std::string formatLocal(Instant instant);

}  // namespace engine
