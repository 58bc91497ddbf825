#include "engine/core/Handle.h"

#include <vector>

namespace engine {
namespace {

using detail::HandleSlot;

struct Slots {
    std::vector<HandleSlot> slots{1};  // slot 0 is never used, so a zeroed handle is empty
    std::vector<std::uint32_t> free;
};

// Never destroyed: handles in statics may be read during process exit.
Slots& slots() {
    static Slots* s = [] {
        auto* created = new Slots;
        detail::gHandleSlots = created->slots.data();
        detail::gHandleSlotCount = static_cast<std::uint32_t>(created->slots.size());
        return created;
    }();
    return *s;
}

}  // namespace

detail::HandleSlot* detail::gHandleSlots = nullptr;
std::uint32_t detail::gHandleSlotCount = 0;

HandleTarget::HandleTarget() {
    Slots& s = slots();
    if (s.free.empty()) {
        slot_ = static_cast<std::uint32_t>(s.slots.size());
        s.slots.push_back({});
        detail::gHandleSlots = s.slots.data();
        detail::gHandleSlotCount = static_cast<std::uint32_t>(s.slots.size());
    } else {
        slot_ = s.free.back();
        s.free.pop_back();
    }
    HandleSlot& entry = s.slots[slot_];
    entry.target = this;
    generation_ = entry.generation;
}

HandleTarget::~HandleTarget() {
    Slots& s = slots();
    HandleSlot& entry = s.slots[slot_];
    entry.target = nullptr;
    // Generation 0 stays reserved for empty handles.
    if (++entry.generation == 0) entry.generation = 1;
    s.free.push_back(slot_);
}

}  // namespace engine
