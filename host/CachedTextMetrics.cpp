// The measuring cache in front of a control's text metrics.
#include "host/CachedTextMetrics.h"

#include "host/Element.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>

namespace corvane::host {
namespace {

// The seed is shifted and added before the mixing, so the result depends on the order of the two
// hashes and a text's hash and a font's hash do not simply cancel out.
size_t combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

// A capacity of 0 becomes 1, since measure always puts a new entry into the young generation after
// a turnover.
CachedTextMetrics::CachedTextMetrics(const TextMetrics& inner, size_t capacity)
    : inner_(&inner), capacity_(std::max<size_t>(capacity, 1)) {}

size_t CachedTextMetrics::Hash::operator()(const KeyView& k) const {
    return combine(std::hash<std::string_view>{}(k.text), std::hash<const void*>{}(k.font));
}

TextSize CachedTextMetrics::measure(std::string_view text, const FontDesc& font) const {
    if (std::isnan(font.size)) return inner_->measure(text, font);
    const KeyView probe{text, &sharedFontDesc(font)};
    if (auto it = young_.find(probe); it != young_.end()) return it->second;

    TextSize size;
    if (auto it = old_.find(probe); it != old_.end()) {
        // Still in use: carry it into the young generation so the next turnover keeps it.
        size = it->second;
        // The node is taken out before the turnover below replaces old_, which would destroy it.
        // Moving the node also spares a copy of the text.
        auto node = old_.extract(it);
        if (young_.size() >= capacity_) {
            old_ = std::move(young_);
            young_ = Map();
        }
        young_.insert(std::move(node));
        return size;
    }

    // Measured before either generation is touched, so an exception from the inner metrics leaves
    // the cache as it was.
    size = inner_->measure(text, font);
    if (young_.size() >= capacity_) {
        old_ = std::move(young_);
        young_ = Map();
    }
    // The text is copied here only, because the probe merely views the caller's characters.
    young_.emplace(Key{std::string(text), probe.font}, size);
    return size;
}

void CachedTextMetrics::clear() {
    young_.clear();
    old_.clear();
}

}  // namespace corvane::host
