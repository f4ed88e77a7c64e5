// Element slots: whole blocks aligned like an element, taken slot by slot.
#include "host/ElementArena.h"

namespace corvane::host {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool OwnAllocations = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool OwnAllocations = true;
#else
constexpr bool OwnAllocations = false;
#endif
#else
constexpr bool OwnAllocations = false;
#endif

constexpr std::align_val_t SlotAlignment{alignof(Element)};

}  // namespace

void ElementArena::Delete::operator()(Element* e) const {
    if (!e) return;
    e->~Element();
    if constexpr (OwnAllocations) ::operator delete(static_cast<void*>(e), SlotAlignment);
}

ElementArena::~ElementArena() {
    for (void* block : blocks_) ::operator delete(block, SlotAlignment);
}

void* ElementArena::allocate() {
    if constexpr (OwnAllocations) return ::operator new(sizeof(Element), SlotAlignment);
    if (used_ == SlotsPerBlock) {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(::operator new(sizeof(Element) * SlotsPerBlock, SlotAlignment));
        used_ = 0;
    }
    return static_cast<std::byte*>(blocks_.back()) + sizeof(Element) * used_++;
}

// Only a slot that failed to take its element comes back; the last one handed out is reused.
void ElementArena::release(void* slot) {
    if constexpr (OwnAllocations) {
        ::operator delete(slot, SlotAlignment);
    } else if (slot == static_cast<std::byte*>(blocks_.back()) + sizeof(Element) * (used_ - 1)) {
        --used_;
    }
}

}  // namespace corvane::host
