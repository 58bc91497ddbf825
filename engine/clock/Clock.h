#pragma once
// The date and time of the device, for everything that lives on the calendar (daily bonuses,
// reminders). Every caller asks the world's Clock, never the system directly, so a test or a
// script can put the whole game on any date and move it: the test clock stands where it is set
// and moves only when told to.
//
// Instants are UTC, counted in 100 ns ticks; what a player's wall clock shows comes from
// LocalTime.h, which follows the device's time zone (TZ) at every call.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace engine {

class World;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns
using Instant = std::chrono::sys_time<Ticks>;                                  // UTC

enum class ClockSource {
    System,  // the device's clock
    Test,    // stands still until set or advanced
};

class Clock {
public:
    // Installs the clock in `world`; a test clock starts at the system's present moment.
    static Clock& install(World& world, ClockSource source);
    // The clock of `world`, or null when none was installed.
    static Clock* find(World& world);
    // The clock of `world`, or the system's when it has none, so a caller always has a time.
    static Instant nowIn(World& world);

    explicit Clock(ClockSource source);

    ClockSource source() const { return source_; }
    Instant now() const;

    // Test clock only (a programmer error otherwise): jump to `instant`, or move by `span`
    // (backwards when negative, as a player setting the device's clock back).
    void set(Instant instant);
    void advance(Ticks span);

    static Instant systemNow();

private:
    ClockSource source_;
    Instant test_{};
};

}  // namespace engine
