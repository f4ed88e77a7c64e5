// A one-dimensional index of horizontal extents: the x axis is cut into columns, and each column
// lists the entries whose extent reaches into it, in the order the entries were added. Finding
// what lies under a point or across a range then looks at a few dozen entries instead of every
// element on the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::host {

class ColumnIndex {
public:
    // Starts a new set of entries.
    void clear();
    // An entry covering [left, right). Entries that can contain no point (empty, reversed or
    // not a number) are left out. Ids are the caller's, given in ascending order.
    void add(uint32_t id, double left, double right);
    // Lays out the columns over the entries added since clear(), none narrower than
    // minColumnWidth. Until then queries find nothing. Many narrow columns suit queries at a
    // point; a caller that asks for ranges about as wide as its entries does better with wider
    // ones, which list a wide entry fewer times.
    void build(double minColumnWidth = 0);

    // Every entry whose extent may contain x, in the order added. It may list entries that do not
    // contain x; it never leaves out one that does.
    std::span<const uint32_t> at(double x) const;
    // Every entry whose extent may overlap [left, right), each once, in the order added. Replaces
    // what out held.
    void overlapping(double left, double right, std::vector<uint32_t>& out) const;

    size_t entryCount() const { return pending_.size(); }

private:
    // The column x falls in. Points and extents beyond the indexed span fall in the end columns,
    // so nothing is ever lost, however far out it lies.
    size_t column(double x) const;

    struct Extent {
        uint32_t id;
        double left, right;
    };
    std::vector<Extent> pending_;
    double origin_ = 0;
    double columnWidth_ = 1;
    size_t columns_ = 0;
    std::vector<uint32_t> start_;  // entries of column c are ids_[start_[c] .. start_[c + 1])
    std::vector<uint32_t> ids_;
    // A bit for every id, all clear between queries: what a range query has taken already.
    mutable std::vector<uint64_t> taken_;
};

}  // namespace corvane::host
