#pragma once
// The 64-bit form in which date-times are kept as text in the preference store, shared with
// the versions of the game that wrote them: a count of 100 ns ticks since 0001-01-01 00:00 in
// the low 62 bits, and the kind in the top two. A local date-time (kind 2: bit 63, so the
// number is negative) holds the instant converted to UTC; it reads back in whatever zone the
// device is in by then. Kind 1 holds UTC ticks as they are. Kind 0 (a reading without a zone)
// and kind 3 are not written by anything of ours and are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock/Clock.h"

namespace engine::datetime {

inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// 1970-01-01 00:00 UTC and 9999-12-31 23:59:59.9999999, in ticks since 0001-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// `instant` as a local date-time. Instants outside the years 1 to 9999 (UTC; a local year 1
// may begin up to a day before it) are a programming error and are held at the nearest end.
std::int64_t toLocalBinary(Instant instant);
// The instant a stored value names, or nothing when it is not one of the two kinds above or
// lies outside the years 1 to 9999.
std::optional<Instant> fromBinary(std::int64_t value);

// The decimal text of the stored form, and back; text that is not a 64-bit integer in plain
// decimal (no blanks, no plus sign) gives nothing.
std::string toText(std::int64_t value);
std::optional<std::int64_t> parseText(std::string_view text);

}  // namespace engine::datetime
