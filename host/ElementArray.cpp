// Element arrays: member 0 from the design, run-time members loaded as hidden copies of it and
// unloaded again. The surface is told of each load and unload so it keeps its order, drops any
// mouse capture on a member that goes, and informs its observers.
#include "host/ElementArray.h"

#include <algorithm>

#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

constexpr int MaxIndex = 32767;

}  // namespace

// Member 0 enters the surface's order through Surface::addArray, which creates arrays.
ElementArray::ElementArray(Surface& surface, std::string name, ElementKind kind,
                           ElementProps design)
    : surface_(surface), updates_(&surface), name_(std::move(name)), kind_(kind) {
    members_.push_back(surface_.arena_.make(surface_, name_, int16_t(0), kind_, design));
    members_[0]->array_ = this;
    members_[0]->inSlot_ = true;
    loaded_.push_back(members_[0].get());
    count_ = 1;
    loadedBits_.assign(1, 0);
    shownBits_.assign(1, 0);
    setBit(loadedBits_, 0, true);
    setBit(shownBits_, 0, members_[0]->visible());
}

namespace {

// Kept out of the way of the common path, so that loading and unloading stay small.
[[noreturn, gnu::cold, gnu::noinline]] void fail(int number) {
    throw HostError(number);
}

}  // namespace

void ElementArray::throwNotLoaded() {
    fail(err::ElementNotLoaded);
}

// Members are usually loaded one above the upper bound; the vectors grow by doubling.
void ElementArray::growTo(size_t slots) {
    members_.resize(slots);
    loaded_.resize(slots, nullptr);
    const size_t words = (slots + 63) / 64;
    if (words > loadedBits_.size()) {
        loadedBits_.resize(words, 0);
        shownBits_.resize(words, 0);
    }
}

Element& ElementArray::makeMember(int16_t index) {
    static const ElementProps blank;
    ElementArena::Ptr& slot = members_[size_t(index)];
    slot = surface_.arena_.make(surface_, name_, index, kind_, blank);
    slot->array_ = this;
    slot->overlay_ = members_[0]->overlay_;
    return *slot;
}

Element& ElementArray::load(int index) {
    updates_->settle();
    if (index < 0 || index > MaxIndex) fail(err::ElementNotLoaded);
    const size_t i = size_t(index);
    if (i >= members_.size()) growTo(i + 1);
    if (loaded_[i]) fail(err::ElementAlreadyLoaded);
    Element* parked = members_[i].get();
    Element& e = parked ? *parked : makeMember(int16_t(index));
    e.loadFrom(*members_[0]);
    e.inSlot_ = true;
    loaded_[i] = &e;
    ++count_;
    if (index > top_) top_ = int16_t(index);
    setBit(loadedBits_, i, true);
    setBit(shownBits_, i, false);
    surface_.notifyLoaded(e);
    return e;
}

// The member leaves the array before the surface is told, so observers already see the array
// without it. While they are told it is out of its slot, so that an observer loading the same
// index again gets a member of its own; it is parked again afterwards unless that happened.
void ElementArray::unload(int index) {
    updates_->settle();
    if (index == 0) fail(err::CannotUnloadDesignMember);
    if (!exists(index)) fail(err::ElementNotLoaded);
    const size_t i = size_t(index);
    loaded_[i] = nullptr;
    while (!loaded_[size_t(top_)]) --top_;  // member 0 is always loaded
    --count_;
    setBit(loadedBits_, i, false);
    setBit(shownBits_, i, false);
    ElementArena::Ptr gone = std::move(members_[i]);
    gone->inSlot_ = false;
    surface_.notifyUnloaded(*gone);
    if (!members_[i]) members_[i] = std::move(gone);
}

void ElementArray::unloadRunTimeMembers() {
    // From the top down, so the upper bound falls step by step as observers see it.
    while (top_ > 0) unload(top_);
}

}  // namespace corvane::host
