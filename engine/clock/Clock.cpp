/*
 * Answers the time from one of two sources picked at construction: the system clock, read at each
 * call, or a stored instant that only set() and advance() move.
 */
#include "engine/clock/Clock.h"

#include <cassert>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Clock& Clock::install(World& world, ClockSource source) {
    return world.services().provide(std::make_unique<Clock>(source));
}

Clock* Clock::find(World& world) {
    return world.services().find<Clock>();
}

Instant Clock::nowIn(World& world) {
    const Clock* clock = find(world);
    return clock != nullptr ? clock->now() : systemNow();
}

Clock::Clock(ClockSource source) : source_(source), test_(systemNow()) {}

Instant Clock::systemNow() {
    // Flooring, unlike a plain duration cast, also rounds moments before 1970 down to the earlier
    // tick.
    return std::chrono::floor<Ticks>(std::chrono::system_clock::now());
}

Instant Clock::now() const {
    return source_ == ClockSource::Test ? test_ : systemNow();
}

void Clock::set(Instant instant) {
    assert(source_ == ClockSource::Test && "only the test clock can be set");
    test_ = instant;
}

void Clock::advance(Ticks span) {
    assert(source_ == ClockSource::Test && "only the test clock can be moved");
    test_ += span;
}

}  // namespace engine
