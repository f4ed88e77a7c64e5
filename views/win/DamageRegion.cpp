// Damage as a GDI region.
#include "views/win/DamageRegion.h"

#include <vector>

namespace corvane::views::win {

// Holds damaged pixels in a GDI region owned by the object: constructors create it, copying
// duplicates its contents, and the destructor deletes it. Adding, subtracting and intersecting
// rewrite that region in place, so the handle stays the same for the object's life. Reading goes
// through the region's data, which lists rectangles that don't overlap.
DamageRegion::DamageRegion() : region_(::CreateRectRgn(0, 0, 0, 0)) {}

DamageRegion::DamageRegion(const DamageRegion& other) : DamageRegion() {
    ::CombineRgn(region_, other.region_, nullptr, RGN_COPY);
}

DamageRegion& DamageRegion::operator=(const DamageRegion& other) {
    if (this != &other) ::CombineRgn(region_, other.region_, nullptr, RGN_COPY);
    return *this;
}

DamageRegion::~DamageRegion() {
    ::DeleteObject(region_);
}

// Overlap can split pieces: adding (5,5,15,15) to (0,0,10,10) leaves three rectangles, one per
// band of rows. Collapsing to the bounds also marks pixels between the pieces as damaged.
void DamageRegion::add(const RECT& r, int maxRects) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HRGN piece = ::CreateRectRgnIndirect(&r);
    ::CombineRgn(region_, region_, piece, RGN_OR);
    ::DeleteObject(piece);
    if (int(rects().size()) > maxRects) set(bounds());
}

void DamageRegion::add(const DamageRegion& other) {
    ::CombineRgn(region_, region_, other.region_, RGN_OR);
}

void DamageRegion::subtract(const DamageRegion& other) {
    ::CombineRgn(region_, region_, other.region_, RGN_DIFF);
}

void DamageRegion::intersect(const DamageRegion& other) {
    ::CombineRgn(region_, region_, other.region_, RGN_AND);
}

void DamageRegion::clear() {
    ::SetRectRgn(region_, 0, 0, 0, 0);
}

void DamageRegion::set(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) {
        clear();
        return;
    }
    ::SetRectRgn(region_, r.left, r.top, r.right, r.bottom);
}

bool DamageRegion::empty() const {
    RECT r;
    return ::GetRgnBox(region_, &r) == NULLREGION;
}

RECT DamageRegion::bounds() const {
    RECT r{0, 0, 0, 0};
    if (::GetRgnBox(region_, &r) == NULLREGION) return RECT{0, 0, 0, 0};
    return r;
}

std::vector<RECT> DamageRegion::rects() const {
    const DWORD size = ::GetRegionData(region_, 0, nullptr);
    // A failed size query gives 0 and ends here; an empty region passes with nCount 0.
    if (size < sizeof(RGNDATAHEADER)) return {};
    std::vector<unsigned char> data(size);
    auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
    if (!::GetRegionData(region_, size, rgn)) return {};
    const RECT* first = reinterpret_cast<const RECT*>(rgn->Buffer);
    return std::vector<RECT>(first, first + rgn->rdh.nCount);
}

double DamageRegion::area() const {
    double total = 0;
    // Disjoint rectangles make a plain sum right: the two squares above give 50 + 75 + 50 = 175.
    for (const RECT& r : rects()) total += double(r.right - r.left) * (r.bottom - r.top);
    return total;
}

bool DamageRegion::contains(int x, int y) const {
    return ::PtInRegion(region_, x, y) != FALSE;
}

}  // namespace corvane::views::win
