// The pixels of a window that wait to be painted again: a GDI region that rectangles are added
// to, read back as its rectangles.
#pragma once

#include <windows.h>

#include <vector>

namespace corvane::views::win {

class DamageRegion {
public:
    DamageRegion();
    DamageRegion(const DamageRegion& other);
    DamageRegion& operator=(const DamageRegion& other);
    ~DamageRegion();

    // Beyond maxRects separate rectangles the region becomes the one rectangle around them,
    // which costs less to paint than walking the elements for each.
    void add(const RECT& r, int maxRects = 16);
    void add(const DamageRegion& other);
    void subtract(const DamageRegion& other);
    void intersect(const DamageRegion& other);
    void clear();
    void set(const RECT& r);

    bool empty() const;
    RECT bounds() const;
    std::vector<RECT> rects() const;
    // The pixels it covers, counting each once.
    double area() const;
    bool contains(int x, int y) const;

    HRGN handle() const { return region_; }

private:
    HRGN region_;
};

}  // namespace corvane::views::win
