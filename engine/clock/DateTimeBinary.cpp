/*
 * Packs an instant and its kind into one 64-bit number and unpacks it again, shifting between the
 * 1970 epoch of Instant and the year 1 epoch of the stored ticks. Writing text chains
 * toLocalBinary() with toText(); reading it back goes through parseText() and then fromBinary(),
 * either of which may give nothing.
 */
#include "engine/clock/DateTimeBinary.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace engine::datetime {

namespace {

constexpr std::uint64_t kKindMask = 0xC000'0000'0000'0000u;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFu;
constexpr std::uint64_t kLocalKind = 0x8000'0000'0000'0000u;
constexpr std::uint64_t kUtcKind = 0x4000'0000'0000'0000u;
// Local date-times whose UTC moment falls before 0001-01-01 (the first hours of year 1 east of
// Greenwich) are written wrapped round to the top of the 62-bit range.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;

}  // namespace

std::int64_t toLocalBinary(Instant instant) {
    std::int64_t ticks = instant.time_since_epoch().count();
    assert(ticks >= -kUnixEpochTicks - kTicksPerDay && ticks <= kMaxTicks - kUnixEpochTicks &&
           "a date-time outside the years 1 to 9999");
    ticks = std::clamp(ticks, -kUnixEpochTicks - kTicksPerDay, kMaxTicks - kUnixEpochTicks) +
            kUnixEpochTicks;
    // -1, one tick before year 1, becomes 0x3FFF'FFFF'FFFF'FFFF; the top two bits stay clear for
    // the kind.
    if (ticks < 0) ticks += kTicksCeiling;  // the wrapped form of the day before year 1
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

std::optional<Instant> fromBinary(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    switch (bits & kKindMask) {
        case kLocalKind:
            // Undoes the wrap: 0x3FFF'FFFF'FFFF'FFFF becomes -1 again. kMaxTicks lies far below
            // this threshold, so no date up to year 9999 is mistaken for a wrapped one.
            if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
            if (ticks < -kTicksPerDay || ticks > kMaxTicks) return std::nullopt;
            break;
        case kUtcKind:
            // The mask leaves no negative ticks, and this kind has no wrapped form, so one bound
            // is enough.
            if (ticks > kMaxTicks) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    return Instant(Ticks(ticks - kUnixEpochTicks));
}

std::string toText(std::int64_t value) {
    return std::to_string(value);
}

std::optional<std::int64_t> parseText(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace engine::datetime
