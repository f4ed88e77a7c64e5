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
    : surface_(surface), name_(std::move(name)), kind_(kind) {
    members_.push_back(std::make_unique<Element>(surface_, name_, 0, kind_, design));
    members_[0]->array_ = this;
    members_[0]->inSlot_ = true;
    loaded_.push_back(members_[0].get());
    count_ = 1;
    loadedBits_.assign(1, 0);
    shownBits_.assign(1, 0);
    setBit(loadedBits_, 0, true);
    setBit(shownBits_, 0, members_[0]->visible());
}

void ElementArray::throwNotLoaded() {
    throw HostError(err::ElementNotLoaded);
}

Element& ElementArray::load(int index) {
    if (index < 0 || index > MaxIndex) throw HostError(err::ElementNotLoaded);
    if (exists(index)) throw HostError(err::ElementAlreadyLoaded);
    const size_t i = size_t(index);
    // Members are usually loaded one above the upper bound, which push_back covers cheaply.
    if (i == members_.size()) {
        members_.emplace_back();
    } else if (i > members_.size()) {
        members_.resize(i + 1);
    }
    if (i / 64 >= loadedBits_.size()) {
        loadedBits_.resize(i / 64 + 1, 0);
        shownBits_.resize(i / 64 + 1, 0);
    }
    if (i == loaded_.size()) {
        loaded_.push_back(nullptr);
    } else if (i > loaded_.size()) {
        loaded_.resize(i + 1);
    }
    if (!members_[i]) {
        static const ElementProps blank;
        members_[i] = std::make_unique<Element>(surface_, name_, int16_t(index), kind_, blank);
        members_[i]->array_ = this;
    }
    Element& e = *members_[i];
    e.loadFrom(*members_[0]);
    e.inSlot_ = true;
    loaded_[i] = &e;
    ++count_;
    setBit(loadedBits_, i, true);
    setBit(shownBits_, i, false);
    surface_.notifyLoaded(e);
    return e;
}

// The member leaves the array before the surface is told, so observers already see the array
// without it. While they are told it is out of its slot, so that an observer loading the same
// index again gets a member of its own; it is parked again afterwards unless that happened.
void ElementArray::unload(int index) {
    if (index == 0) throw HostError(err::CannotUnloadDesignMember);
    if (!exists(index)) throw HostError(err::ElementNotLoaded);
    const size_t i = size_t(index);
    loaded_[i] = nullptr;
    while (!loaded_.back()) loaded_.pop_back();
    --count_;
    setBit(loadedBits_, i, false);
    setBit(shownBits_, i, false);
    std::unique_ptr<Element> gone = std::move(members_[i]);
    gone->inSlot_ = false;
    surface_.notifyUnloaded(*gone);
    if (i < members_.size() && !members_[i]) members_[i] = std::move(gone);
}

void ElementArray::unloadRunTimeMembers() {
    // From the top down, so the upper bound falls step by step as observers see it.
    while (loaded_.size() > 1) unload(int(loaded_.size() - 1));
}

}  // namespace corvane::host
