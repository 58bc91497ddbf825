/*
 * Keeps timed calls in a binary heap with the earliest at the front; update pops those that are
 * due and invokes them on their owner. Cancelling only flags an entry, which is discarded once it
 * reaches the front and is due. Entries that must wait for the next pass are parked in deferred_
 * and merged back at the end.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Component.h"

namespace engine {

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest due there, and the lower sequence on a tie.
bool Scheduler::later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}

bool Scheduler::owns(const Entry& e, const Component& owner) const {
    return e.ownerSlot == owner.handleSlot() && e.ownerGeneration == owner.handleGeneration();
}

// Keeps the address of method, which must outlive the entry.
void Scheduler::schedule(Component& owner, const MethodInfo& method, double due, double interval) {
    heap_.push_back({due, nextSequence_++, owner.handleSlot(), owner.handleGeneration(), &method,
                     interval, false});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// Calls re-armed or scheduled during a pass sit in deferred_ until it ends, so both lists count.
void Scheduler::cancel(const Component& owner, std::string_view method) {
    for (auto* list : {&heap_, &deferred_}) {
        for (Entry& e : *list) {
            if (owns(e, owner) && e.method->name == method) e.cancelled = true;
        }
    }
}

void Scheduler::cancelAll(const Component& owner) {
    for (auto* list : {&heap_, &deferred_}) {
        for (Entry& e : *list) {
            if (owns(e, owner)) e.cancelled = true;
        }
    }
}

bool Scheduler::pending(const Component& owner, std::string_view method) const {
    for (const auto* list : {&heap_, &deferred_}) {
        for (const Entry& e : *list) {
            if (!e.cancelled && owns(e, owner) && e.method->name == method) return true;
        }
    }
    return false;
}

bool Scheduler::pending(const Component& owner) const {
    for (const auto* list : {&heap_, &deferred_}) {
        for (const Entry& e : *list) {
            if (!e.cancelled && owns(e, owner)) return true;
        }
    }
    return false;
}

void Scheduler::update(double now) {
    const std::uint64_t passStart = nextSequence_;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Copied out, because the handler may schedule calls and reallocate heap_.
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.cancelled) continue;
        // Example: with passStart 40, a handler's zero-delay call gets sequence 40 or more and is
        // parked, so calls that reschedule themselves cannot keep this loop running.
        if (e.sequence >= passStart) {
            deferred_.push_back(e);
            continue;
        }
        auto* owner =
            static_cast<Component*>(detail::resolveHandle(e.ownerSlot, e.ownerGeneration));
        if (owner == nullptr) continue;
        if (e.interval > 0.0) {
            // Re-armed before the call so the handler can cancel its own repetition.
            Entry next = e;
            // Counted from the due time, not from now, so late passes cause no drift. Due 1.0,
            // interval 0.5, now 2.2: one call runs now, and the one due at 1.5 runs in the next
            // pass.
            next.due = e.due + e.interval;
            next.sequence = nextSequence_++;
            deferred_.push_back(next);
        }
        Value none;
        e.method->call(*owner, none);
    }
    for (const Entry& e : deferred_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
}

}  // namespace engine
