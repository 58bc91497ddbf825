#include "engine/core/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    HandleTarget* target = nullptr;
    std::uint32_t generation = 1;
};

struct Slots {
    std::vector<Slot> slots{1};  // slot 0 is never used, so a zeroed handle is empty
    std::vector<std::uint32_t> free;
};

// Never destroyed: handles in statics may be read during process exit.
Slots& slots() {
    static Slots* s = new Slots;
    return *s;
}

}  // namespace

HandleTarget* detail::resolveHandle(std::uint32_t slot, std::uint32_t generation) {
    const Slots& s = slots();
    if (slot >= s.slots.size()) return nullptr;
    const Slot& entry = s.slots[slot];
    return entry.generation == generation ? entry.target : nullptr;
}

HandleTarget::HandleTarget() {
    Slots& s = slots();
    if (s.free.empty()) {
        slot_ = static_cast<std::uint32_t>(s.slots.size());
        s.slots.push_back({});
    } else {
        slot_ = s.free.back();
        s.free.pop_back();
    }
    Slot& entry = s.slots[slot_];
    entry.target = this;
    generation_ = entry.generation;
}

HandleTarget::~HandleTarget() {
    Slots& s = slots();
    Slot& entry = s.slots[slot_];
    entry.target = nullptr;
    // Generation 0 stays reserved for empty handles.
    if (++entry.generation == 0) entry.generation = 1;
    s.free.push_back(slot_);
}

}  // namespace engine
