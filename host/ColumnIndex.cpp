// Column index: counting sort of the extents into columns, so that each column's list keeps the
// order in which the entries were added.
#include "host/ColumnIndex.h"

#include <algorithm>
#include <cmath>

namespace corvane::host {
namespace {

// More columns than this buy little: the lists get short long before.
constexpr size_t MaxColumns = 4096;
// The span the columns are laid over is kept within this far from zero, so that one element far
// out does not stretch every column; what lies beyond falls in the end columns.
constexpr double SpanLimit = 1 << 22;

}  // namespace

void ColumnIndex::clear() {
    pending_.clear();
    start_.clear();
    ids_.clear();
    columns_ = 0;
}

void ColumnIndex::add(uint32_t id, double left, double right) {
    // Written so that a NaN on either side fails the test.
    if (!(left < right)) return;
    pending_.push_back({id, left, right});
}

size_t ColumnIndex::column(double x) const {
    const double c = std::floor((x - origin_) / columnWidth_);
    if (!(c > 0)) return 0;  // also a NaN
    if (c >= double(columns_ - 1)) return columns_ - 1;
    return size_t(c);
}

void ColumnIndex::build(double minColumnWidth) {
    start_.clear();
    ids_.clear();
    columns_ = 0;
    if (pending_.empty()) return;
    taken_.assign(size_t(pending_.back().id) / 64 + 1, 0);
    double lo = SpanLimit, hi = -SpanLimit;
    for (const Extent& e : pending_) {
        lo = std::min(lo, std::max(e.left, -SpanLimit));
        hi = std::max(hi, std::min(e.right, SpanLimit));
    }
    if (!(lo < hi)) {
        lo = -SpanLimit;
        hi = SpanLimit;
    }
    columns_ = std::clamp<size_t>(pending_.size(), 1, MaxColumns);
    if (minColumnWidth > 0) {
        columns_ = std::clamp<size_t>(size_t((hi - lo) / minColumnWidth), 1, columns_);
    }
    origin_ = lo;
    columnWidth_ = (hi - lo) / double(columns_);
    if (!(columnWidth_ > 0)) columnWidth_ = 1;

    // Count, then place: column c's entries go in add order.
    start_.assign(columns_ + 1, 0);
    for (const Extent& e : pending_) {
        const size_t first = column(e.left), last = column(e.right);
        for (size_t c = first; c <= last; ++c) ++start_[c + 1];
    }
    for (size_t c = 0; c < columns_; ++c) start_[c + 1] += start_[c];
    ids_.resize(start_[columns_]);
    std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
    for (const Extent& e : pending_) {
        const size_t first = column(e.left), last = column(e.right);
        for (size_t c = first; c <= last; ++c) ids_[next[c]++] = e.id;
    }
}

std::span<const uint32_t> ColumnIndex::at(double x) const {
    if (columns_ == 0 || std::isnan(x)) return {};
    const size_t c = column(x);
    return {ids_.data() + start_[c], ids_.data() + start_[c + 1]};
}

void ColumnIndex::overlapping(double left, double right, std::vector<uint32_t>& out) const {
    out.clear();
    if (columns_ == 0 || !(left < right)) return;
    const size_t first = column(left), last = column(right);
    // A range over a good part of the columns would gather the wide entries many times over:
    // every entry is the shorter answer then.
    if ((last - first + 1) * 4 >= columns_) {
        for (const Extent& e : pending_) out.push_back(e.id);
        return;
    }
    if (first == last) {
        out.assign(ids_.begin() + start_[first], ids_.begin() + start_[first + 1]);
        return;
    }
    // An entry wider than a column is listed in each column it reaches: it is taken the first
    // time only, and the few taken are put in order, which costs less than ordering every listing.
    for (size_t c = first; c <= last; ++c) {
        for (uint32_t i = start_[c]; i < start_[c + 1]; ++i) {
            const uint32_t id = ids_[i];
            uint64_t& word = taken_[id / 64];
            const uint64_t bit = uint64_t(1) << (id % 64);
            if (word & bit) continue;
            word |= bit;
            out.push_back(id);
        }
    }
    for (uint32_t id : out) taken_[id / 64] &= ~(uint64_t(1) << (id % 64));
    std::sort(out.begin(), out.end());
}

}  // namespace corvane::host
