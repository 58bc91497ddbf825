#pragma once
// Timed calls by method name, in scaled time. Calls due in the same pass run in due order, ties
// in the order they were scheduled; a call scheduled while the pass runs waits for the next one.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct MethodInfo;

class Scheduler {
public:
    // `interval` > 0 repeats the call every `interval` seconds after the first.
    void schedule(Component& owner, const MethodInfo& method, double due, double interval);
    void cancel(const Component& owner, std::string_view method);
    void cancelAll(const Component& owner);
    bool pending(const Component& owner, std::string_view method) const;
    bool pending(const Component& owner) const;
    // Runs every call due at `now`. Calls whose component is gone are dropped silently.
    void update(double now);
    std::size_t size() const { return heap_.size(); }
    void reserve(std::size_t n) { heap_.reserve(n); }

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        std::uint32_t ownerSlot;
        std::uint32_t ownerGeneration;
        const MethodInfo* method;
        double interval;
        bool cancelled;
    };
    static bool later(const Entry& a, const Entry& b);
    bool owns(const Entry& e, const Component& owner) const;

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
