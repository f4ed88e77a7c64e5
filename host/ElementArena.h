// Where a surface's elements live: blocks of element-sized slots handed out in order, so that the
// members a rebuild walks over lie side by side in the order they were first made, however
// scattered the rest of the program's heap is. Slots are not reused; an element that goes is
// destroyed in place and its slot stays empty until the surface goes. Under AddressSanitizer every
// element gets an allocation of its own, so that out-of-bounds and use-after-free checks keep
// working per element.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "host/Element.h"

namespace corvane::host {

class ElementArena {
public:
    // Destroys an element made by make(); the slot's memory goes with the arena.
    struct Delete {
        void operator()(Element* e) const;
    };
    using Ptr = std::unique_ptr<Element, Delete>;

    ElementArena() = default;
    ElementArena(const ElementArena&) = delete;
    ElementArena& operator=(const ElementArena&) = delete;
    ~ElementArena();

    template <class... Args>
    Ptr make(Args&&... args) {
        void* slot = allocate();
        try {
            return Ptr(new (slot) Element(std::forward<Args>(args)...));
        } catch (...) {
            release(slot);
            throw;
        }
    }

private:
    void* allocate();
    void release(void* slot);

    static constexpr size_t SlotsPerBlock = 256;
    std::vector<void*> blocks_;
    size_t used_ = SlotsPerBlock;  // slots handed out from the last block
};

}  // namespace corvane::host
