#pragma once
// Weak handles. Every GameObject and Component is a HandleTarget; a Handle names one by slot and
// generation and reads empty once its target is destroyed, so statics such as an "Instance"
// field and authored references can never dangle. Resolving is two loads and a compare.

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

class HandleTarget;

namespace detail {
struct HandleSlot {
    HandleTarget* target = nullptr;
    std::uint32_t generation = 1;
};
// The slot table's current storage, republished whenever it grows. Resolving inline keeps
// per-frame walks over handles (tweens, physics sync) free of a call per handle.
extern HandleSlot* gHandleSlots;
extern std::uint32_t gHandleSlotCount;

inline HandleTarget* resolveHandle(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= gHandleSlotCount) return nullptr;
    const HandleSlot& entry = gHandleSlots[slot];
    return entry.generation == generation ? entry.target : nullptr;
}
}  // namespace detail

class HandleTarget {
public:
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

protected:
    HandleTarget();
    ~HandleTarget();

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Takes a handle to a live target. A null pointer gives an empty handle.
    Handle(T* target) {
        if (target != nullptr) {
            const HandleTarget* base = target;
            slot_ = base->handleSlot();
            generation_ = base->handleGeneration();
        }
    }
    Handle(T& target) : Handle(&target) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    // The target, or null when it was destroyed or the handle is empty. Do not keep the pointer
    // past the current call: the handle is what lasts.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::resolveHandle(slot_, generation_));
    }
    T* operator->() const {
        T* t = get();
        assert(t != nullptr && "dereferencing an empty handle");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { slot_ = generation_ = 0; }

    // Same target (two empty handles are equal; a handle to a destroyed target equals neither).
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
