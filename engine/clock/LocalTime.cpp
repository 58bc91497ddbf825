/*
 * Converts between instants and wall-clock readings through the C library's zone rules, and reads
 * and writes their text forms. parseDateTime() walks the text with a shared position that
 * readInt() and expect() advance, then hands a reading without "Z" to fromLocal() and computes a
 * UTC one directly. parseSpan() stands apart and needs no zone. Text that either parser refuses
 * gives an empty optional, not an exception.
 */
#include "engine/clock/LocalTime.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

using std::chrono::seconds;

// Reads a number that must fill exactly `digits` characters: with two wanted, "7:" fails because
// parsing stops at the colon. `at` moves only on success.
bool readInt(std::string_view text, std::size_t& at, std::size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    const char* first = text.data() + at;
    const auto [end, ec] = std::from_chars(first, first + digits, out);
    if (ec != std::errc() || end != first + digits) return false;
    at += digits;
    return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

LocalDateTime toLocal(Instant instant) {
    // Floors so that subSecond is never negative: 5,000,000 ticks before 1970 gives second -1 and
    // 5,000,000 ticks left over.
    const auto whole = std::chrono::floor<seconds>(instant);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    tzset();  // localtime_r keeps the zone it first read; a changed TZ must count
    std::tm tm{};
    LocalDateTime out;
    out.subSecond = instant - whole;
    if (localtime_r(&t, &tm) == nullptr) return out;  // beyond the years a tm can hold
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.utcOffset = static_cast<std::int32_t>(tm.tm_gmtoff);
    out.daylightSaving = tm.tm_isdst > 0;
    return out;
}

std::optional<Instant> fromLocal(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // mktime would quietly roll 30 February over into March, so impossible dates are refused
    // before it sees them.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    tzset();
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // the zone's rules decide
    // -1 is also the valid result for one second before 1970 UTC, so errno tells failure apart; a
    // value left by an earlier call would make that reading look failed.
    errno = 0;
    const std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    return Instant(duration_cast<Ticks>(seconds(t)));
}

std::optional<Instant> parseDateTime(std::string_view text) {
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readInt(text, at, 4, y) || !expect(text, at, '-') || !readInt(text, at, 2, mo) ||
        !expect(text, at, '-') || !readInt(text, at, 2, d) || !expect(text, at, 'T') ||
        !readInt(text, at, 2, h) || !expect(text, at, ':') || !readInt(text, at, 2, mi)) {
        return std::nullopt;
    }
    if (at < text.size() && text[at] == ':' && (!expect(text, at, ':') || !readInt(text, at, 2, s)))
        return std::nullopt;
    const bool utc = at < text.size() && text[at] == 'Z';
    if (utc) ++at;
    if (at != text.size()) return std::nullopt;
    // In a zone one hour east of UTC, "2027-03-01T20:00" names 19:00 UTC; with "Z" it names 20:00
    // UTC.
    if (!utc) return fromLocal(y, mo, d, h, mi, s);
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                              std::chrono::day(static_cast<unsigned>(d))};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return Instant(duration_cast<Ticks>(sys_days(date).time_since_epoch() + hours(h) + minutes(mi) +
                                        seconds(s)));
}

std::optional<Ticks> parseSpan(std::string_view text) {
    bool negative = false;
    std::size_t at = 0;
    // The sign covers the whole span: "-1d2h" is minus 26 hours.
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    constexpr struct {
        char unit;
        std::int64_t seconds;
    } kUnits[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
    std::size_t next = 0;  // units must come largest first, each once
    std::int64_t total = 0;
    bool any = false;
    // About 29,000 years in 100 ns ticks: far more than a calendar needs, far from overflow.
    constexpr std::int64_t kMaxSeconds =
        std::numeric_limits<std::int64_t>::max() / 10'000'000 / 1000;
    while (at < text.size()) {
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), n);
        // Refuses a number with no unit after it, such as "90", and a minus inside the span, as in
        // "1h-5m", which from_chars would accept.
        if (ec != std::errc() || end == text.data() + text.size() || n < 0) return std::nullopt;
        at = static_cast<std::size_t>(end - text.data());
        // Searching from `next` enforces the order: after "h" it is 2, so a later "d" is not
        // found. "24h1m" adds 86400 and 60 to make 86460 seconds.
        std::size_t u = next;
        while (u < std::size(kUnits) && kUnits[u].unit != text[at])
            ++u;
        // Dividing the limit first keeps the product below from overflowing.
        if (u == std::size(kUnits) || n > kMaxSeconds / kUnits[u].seconds) return std::nullopt;
        total += n * kUnits[u].seconds;
        if (total > kMaxSeconds) return std::nullopt;
        next = u + 1;
        ++at;
        any = true;
    }
    if (!any) return std::nullopt;
    const Ticks span = std::chrono::duration_cast<Ticks>(seconds(total));
    return negative ? -span : span;
}

std::string formatLocal(Instant instant) {
    const LocalDateTime l = toLocal(instant);
    // The sign is taken before splitting, so -1800 seconds prints as -00:30; the hours alone would
    // be 0 and lose it. Odd seconds of the offset are dropped.
    const int offsetMinutes = l.utcOffset / 60;
    const int absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", l.year,
                  l.month, l.day, l.hour, l.minute, l.second, offsetMinutes < 0 ? '-' : '+',
                  absMinutes / 60, absMinutes % 60);
    return buffer;
}

}  // namespace engine
