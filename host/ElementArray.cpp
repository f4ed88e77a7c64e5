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

// What a newly loaded member takes over from member 0. Tag, tooltip and entries start empty,
// the member starts hidden, and the progress value starts at 0 held inside the copied range.
ElementProps loadedCopy(const ElementProps& design) {
    ElementProps p;
    p.left = design.left;
    p.top = design.top;
    p.width = design.width;
    p.height = design.height;
    p.visible = false;
    p.picture = design.picture;
    p.stretch = design.stretch;
    p.caption = design.caption;
    p.foreColor = design.foreColor;
    p.backColor = design.backColor;
    p.backStyle = design.backStyle;
    p.autoSize = design.autoSize;
    p.alignment = design.alignment;
    p.font = design.font;
    p.text = design.text;
    p.min = design.min;
    p.max = design.max;
    p.value = std::clamp(0.0f, design.min, design.max);
    p.customFormat = design.customFormat;
    p.format = design.format;
    p.date = design.date;
    return p;
}

}  // namespace

// Member 0 enters the surface's order through Surface::addArray, which creates arrays.
ElementArray::ElementArray(Surface& surface, std::string name, ElementKind kind,
                           ElementProps design)
    : surface_(surface), name_(std::move(name)), kind_(kind) {
    members_.emplace(0, std::make_unique<Element>(surface_, name_, 0, kind_, std::move(design)));
}

Element& ElementArray::operator[](int index) {
    auto it = members_.find(index);
    if (it == members_.end()) throw HostError(err::ElementNotLoaded);
    return *it->second;
}

const Element& ElementArray::operator[](int index) const {
    auto it = members_.find(index);
    if (it == members_.end()) throw HostError(err::ElementNotLoaded);
    return *it->second;
}

bool ElementArray::exists(int index) const {
    return members_.count(index) != 0;
}

int16_t ElementArray::ubound() const {
    return int16_t(members_.rbegin()->first);
}

int ElementArray::count() const {
    return int(members_.size());
}

Element& ElementArray::load(int index) {
    if (index < 0 || index > MaxIndex) throw HostError(err::ElementNotLoaded);
    if (exists(index)) throw HostError(err::ElementAlreadyLoaded);
    auto member = std::make_unique<Element>(surface_, name_, int16_t(index), kind_,
                                            loadedCopy(members_.at(0)->props_));
    Element& e = *member;
    members_.emplace(index, std::move(member));
    surface_.notifyLoaded(e);
    return e;
}

// The member leaves the array before the surface is told, so observers already see the array
// without it; it is destroyed only after they have been told.
void ElementArray::unload(int index) {
    if (index == 0) throw HostError(err::CannotUnloadDesignMember);
    auto node = members_.extract(index);
    if (node.empty()) throw HostError(err::ElementNotLoaded);
    std::unique_ptr<Element> gone = std::move(node.mapped());
    surface_.notifyUnloaded(*gone);
}

void ElementArray::unloadRunTimeMembers() {
    // From the top down, so the upper bound falls step by step as observers see it.
    while (members_.size() > 1) unload(members_.rbegin()->first);
}

}  // namespace corvane::host
