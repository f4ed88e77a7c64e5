// An element array: member 0 exists from design time and never unloads; members 1 and up are
// loaded as hidden copies of member 0 at the front of the surface's order, and unloaded again.
// Like the elements, every look at the members first makes the update the surface's owner put off.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Element.h"
#include "host/ElementArena.h"

namespace corvane::host {

class ElementArray {
public:
    ElementArray(Surface& surface, std::string name, ElementKind kind, ElementProps design);
    ElementArray(const ElementArray&) = delete;
    ElementArray& operator=(const ElementArray&) = delete;

    const std::string& name() const { return name_; }
    ElementKind kind() const { return kind_; }

    // The member at index; error 340 when it is not loaded.
    Element& operator[](int index) {
        if (!exists(index)) throwNotLoaded();
        return *loaded_[size_t(index)];
    }
    const Element& operator[](int index) const {
        if (!exists(index)) throwNotLoaded();
        return *loaded_[size_t(index)];
    }
    bool exists(int index) const {
        updates_->settle();
        return index >= 0 && size_t(index) < loaded_.size() && loaded_[size_t(index)];
    }
    // The highest loaded index.
    int16_t ubound() const {
        updates_->settle();
        return top_;
    }
    // The highest loaded index as it stands, without making a waiting update first: for an owner
    // that knows no waiting update of its own changes this array.
    int16_t uboundAsItStands() const { return top_; }
    int16_t lbound() const { return 0; }
    int count() const {
        updates_->settle();
        return count_;
    }

    // Loads index as a hidden copy of member 0 (picture, size, position, font, colours, caption,
    // text, alignment, auto-size, back style, stretch and the field formats) at the front of the
    // order. Error 360 when already loaded, 340 when the index is negative or above 32767.
    Element& load(int index);
    // Unloads a run-time member: 340 when not loaded, 362 for member 0.
    void unload(int index);
    // Unloads members 1 to the upper bound.
    void unloadRunTimeMembers();

    // Member indices as words of bits, bit i % 64 of word i / 64 standing for member i: the
    // members loaded, and those loaded and visible. Words past the end are all clear. A walk
    // that only needs the members that show can skip the rest 64 at a time.
    const std::vector<uint64_t>& loadedBits() const {
        updates_->settle();
        return loadedBits_;
    }
    const std::vector<uint64_t>& shownBits() const {
        updates_->settle();
        return shownBits_;
    }

    // Members in index order.
    template <class F>
    void forEach(F&& f) const {
        updates_->settle();
        for (Element* m : loaded_)
            if (m) f(*m);
    }

private:
    friend class Element;
    [[noreturn, gnu::cold]] static void throwNotLoaded();
    void growTo(size_t slots);
    Element& makeMember(int16_t index);
    // The bit sets cover every slot there has been, so that setting a bit never grows them.
    static void setBit(std::vector<uint64_t>& bits, size_t i, bool on) {
        const uint64_t bit = uint64_t(1) << (i % 64);
        if (on) {
            bits[i / 64] |= bit;
        } else {
            bits[i / 64] &= ~bit;
        }
    }
    void noteShown(int16_t index, bool visible) { setBit(shownBits_, size_t(index), visible); }

    Surface& surface_;
    const SurfaceUpdates* updates_;  // the surface's, which every accessor settles first
    std::string name_;
    ElementKind kind_;
    // Slot i owns member i once it has been loaded. An unloaded member stays parked in its slot
    // and is reused when that index is loaded again, so a rebuild allocates nothing new and each
    // index keeps its memory from one rebuild to the next.
    std::vector<ElementArena::Ptr> members_;
    // Slot i points at member i while it is loaded, else null; as many slots as members_.
    std::vector<Element*> loaded_;
    int count_ = 0;
    int16_t top_ = 0;  // the highest loaded slot
    std::vector<uint64_t> loadedBits_;
    std::vector<uint64_t> shownBits_;
};

}  // namespace corvane::host
